#pragma once
// Ease curves by name, as tween parameters and clip keys name them ("linear", "easeInQuad",
// "easeOutBack", "spring", ...; names are compared without regard to case).
//
// Every curve maps 0 to 0 and 1 to 1 exactly, so a tween or key lands on its end value to the
// bit; between the ends "back", "elastic" and "spring" overshoot. Pure functions, any thread.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    Spring,
};

// The tween library's ease when none is asked for.
inline constexpr Ease kDefaultEase = Ease::EaseOutExpo;

// nullopt for a name that is not a curve.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

// The curve at t (clamped to 0..1): 0 at t <= 0, 1 at t >= 1.
float EaseFraction(Ease ease, float t);
// start..end along the curve; exactly end at t >= 1 and exactly start at t <= 0.
float EaseValue(Ease ease, float start, float end, float t);

}  // namespace engine
