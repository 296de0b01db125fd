/*
 * The base class detects beats inside its OnUpdate and calls OnBeat, which picks a colour and
 * hands the image to the MoveToColor coroutine. OnUpdate then applies the easing towards
 * `restColor`.
 */
#include "game/ui/audio_sync_color.h"

#include <algorithm>
#include <random>

#include "engine/game_object.h"
#include "engine/time.h"

namespace {

engine::Color Blend(engine::Color a, engine::Color b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
            a.a + (b.a - a.a) * f};
}

// Squared, alpha included: the 1e-10 limit in MoveToColor is a distance of 0.00001.
float Distance2(engine::Color a, engine::Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

}  // namespace

void AudioSyncColor::Start() { m_img = GetComponent<engine::Image>(); }

void AudioSyncColor::OnUpdate() {
    AudioSyncer::OnUpdate();
    if (m_isBeat || !m_img) return;
    // With `restSmoothTime` 5 and a frame of 0.02 s, a tenth of the remaining difference is
    // covered; the cap at 1 keeps a long frame from overshooting.
    const float f = std::min(1.0f, restSmoothTime * engine::Time::deltaTime());
    m_img->color = Blend(m_img->color, restColor, f);
}

void AudioSyncColor::OnBeat() {
    AudioSyncer::OnBeat();
    engine::Color target = engine::Color::White();
    if (!beatColors.empty()) {
        static std::mt19937 draws{std::random_device{}()};
        m_randomIndx = std::uniform_int_distribution<int32_t>(
            0, static_cast<int32_t>(beatColors.size()) - 1)(draws);
        target = beatColors[m_randomIndx];
    }
    // Ends the previous beat's move, so two coroutines never write the image at once.
    StopAllCoroutines();
    StartCoroutine(MoveToColor(target));
    m_isBeat = false;
}

engine::Routine AudioSyncColor::MoveToColor(engine::Color target) {
    if (!m_img) co_return;
    // Blending from this fixed start makes the move linear in time.
    const engine::Color initial = m_img->color;
    float timer = 0;
    while (m_img && Distance2(m_img->color, target) >= 1e-10f) {
        timer += engine::Time::deltaTime();
        const float f = timeToBeat > 0 ? std::min(1.0f, timer / timeToBeat) : 1.0f;
        m_img->color = Blend(initial, target, f);
        co_await engine::NextFrame{};
    }
}
