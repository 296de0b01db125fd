#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // Swings out towards the target and settles back at the start.
    Punch,
};

// The library's easing when a tween chooses none.
constexpr Ease kDefaultEase = Ease::Linear;

// Eased progress for a linear progress t in 0..1: 0 at t = 0 and 1 at t = 1 (Punch: 0 at both
// ends).
float Evaluate(Ease ease, float t);

}  // namespace engine
