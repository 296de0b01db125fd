/*
 * Runs the slogan as a loop of coroutines gated by `animate`. Awake collects the echo layers and
 * raises the flag, Update lowers it and starts one Cycle, and Cycle raises it again as its last
 * act, so rounds never overlap. Within a round the tweens move the lines while Cycle only waits,
 * which means its waits must be long enough for the tweens they cover.
 */
#include "game/ui/animated_branding.h"

#include <random>

#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "platform/arabic/shaper.h"

namespace {

// Accepts null and returns null for a childless object, so Awake can walk a chain shorter than
// five and leave the remaining layers empty.
engine::GameObject* FirstChild(engine::GameObject* obj) {
    return obj && !obj->children().empty() ? obj->children().front().get() : nullptr;
}

// `count` must be at least 1, since `count - 1` would wrap around at zero; Update's check for an
// empty `one` guarantees it. Both bounds are inclusive.
size_t Draw(size_t count) {
    static std::mt19937 draws{std::random_device{}()};
    return std::uniform_int_distribution<size_t>(0, count - 1)(draws);
}

}  // namespace

void AnimatedBranding::Awake() {
    engine::Ref<engine::GameObject>* ups[] = {&up1, &up2, &up3, &up4, &up5};
    engine::Ref<engine::GameObject>* dns[] = {&dn1, &dn2, &dn3, &dn4, &dn5};
    engine::GameObject* u = text1Obj.get();
    engine::GameObject* d = text2Obj.get();
    // The layers are nested, not siblings: up1 is the first child of text1Obj, up2 the first child
    // of up1, and so on.
    for (int i = 0; i < 5; ++i) {
        u = FirstChild(u);
        d = FirstChild(d);
        *ups[i] = u;
        *dns[i] = d;
    }
    if (shine) planet = shine->GetComponent<engine::Image>();
    animate = true;
}

std::vector<engine::GameObject*> AnimatedBranding::Echoes() const {
    std::vector<engine::GameObject*> out;
    for (const auto* r : {&up1, &up2, &up3, &up4, &up5, &dn1, &dn2, &dn3, &dn4, &dn5})
        if (r->get()) out.push_back(r->get());
    return out;
}

void AnimatedBranding::Write(engine::GameObject* line, const std::string& text) {
    if (!line) return;
    if (auto* t = line->GetComponent<engine::Text>())
        t->text = platform::arabic::Fix(text, true, true);
}

void AnimatedBranding::Update() {
    if (!animate) return;
    // Lowered before the check, so an incomplete setup warns once instead of every frame.
    animate = false;
    // Nothing to show without lines, both texts and a colour for every slogan.
    if (one.empty() || two.size() < one.size() || colors.size() < one.size() || !text1Obj ||
        !text2Obj || !shine) {
        engine::LogWarning("AnimatedBranding: \"" + gameObject().name +
                           "\" lacks its slogans, lines or colours");
        return;
    }
    StartCoroutine(Cycle());
}

engine::Routine AnimatedBranding::Cycle() {
    using engine::Ease;
    using engine::Tween;
    using engine::Vec3;
    const size_t r = Draw(one.size());
    // Nested layers add up their offsets: with unscaled parents the fifth sits at (-20, -5) from
    // its line.
    for (engine::GameObject* e : Echoes()) e->transform.localPosition = Vec3(-4, -1, 0);
    // The colour is drawn separately from the slogan, and Update has checked that `colors` covers
    // every index of `one`.
    if (planet) planet->color = colors[Draw(one.size())];
    Tween::MoveLocal(*text1Obj, Vec3(0, 50, 0), durationUp)
        .SetDelay(upDelay)
        .SetEase(Ease::InCubic);
    Tween::MoveLocal(*text2Obj, Vec3(-50, -50, 0), durationDown)
        .SetDelay(downDelay)
        .SetEase(Ease::InCubic);
    Tween::MoveLocal(*shine, Vec3(-100, 0, 0), durationPlanet)
        .SetDelay(planetDelay)
        .SetEase(Ease::InCubic);
    // `stay` runs from the start of the slide-in, so it includes the delays and the movement.
    co_await engine::WaitForSeconds{stay};

    // The objects may have gone during the wait. Leaving here keeps `animate` false, so no further
    // round starts.
    if (!text1Obj || !text2Obj || !shine) co_return;
    Tween::MoveLocal(*shine, Vec3(-350, -150, 0), durationPlanet)
        .SetDelay(planetDelay)
        .SetEase(Ease::InCubic);
    Tween::MoveLocal(*text1Obj, Vec3(600, 50, 0), durationUp)
        .SetDelay(upDelay)
        .SetEase(Ease::OutCubic);
    Tween::MoveLocal(*text2Obj, Vec3(800, -50, 0), durationDown)
        .SetDelay(downDelay)
        .SetEase(Ease::OutCubic);
    for (engine::GameObject* e : Echoes()) e->transform.localPosition = Vec3(4, 1, 0);
    // Covers the lower line's exit plus `refresh`, so its text changes only once it has slid out.
    co_await engine::WaitForSeconds{durationDown + downDelay + refresh};

    Write(text1Obj.get(), one[r]);
    Write(text2Obj.get(), two[r]);
    for (const auto* e : {&up1, &up2, &up3, &up4, &up5}) Write(e->get(), one[r]);
    for (const auto* e : {&dn1, &dn2, &dn3, &dn4, &dn5}) Write(e->get(), two[r]);
    co_await engine::WaitForSeconds{durationDown + downDelay + refresh};
    animate = true;
}
