/*
 * Keeps one position from 0 to 1 and draws both knob and track from it. Update reads the toggle
 * itself, so no listener is needed and a state set without notification is followed too.
 */
#include "game/ui/switch_graphic.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/selectable.h"

namespace {

constexpr float kGlideSeconds = 0.12f;

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

// The first look is the state the toggle starts in, without a glide.
void SwitchGraphic::Start() {
    const auto* toggle = GetComponent<engine::Toggle>();
    Show(toggle && toggle->isOn() ? 1.0f : 0.0f);
}

void SwitchGraphic::Update() {
    const auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    const float target = toggle->isOn() ? 1.0f : 0.0f;
    const float step = engine::Time::unscaledDeltaTime() / kGlideSeconds;
    // Clamped so the last step ends on the target: a frame of 0.03 s moves a quarter of the way,
    // and a long one cannot overshoot.
    Show(shown_ < target ? std::min(target, shown_ + step) : std::max(target, shown_ - step));
}

void SwitchGraphic::Show(float t) {
    shown_ = t;
    // With a travel of 40, t = 0 puts the knob at 40, 0.5 at 0 and 1 at -40.
    if (knob) knob->transform.localPosition = {travel * (1 - 2 * t), 0, 0};
    if (track) track->color = Mix(offColor, onColor, t);
}
