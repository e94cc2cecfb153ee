/*
 * Turns a fraction of elapsed time into eased progress, and translates curve names to enum values
 * and back. The two public evaluators settle the ends themselves and pass Curve nothing but
 * fractions strictly between 0 and 1, so its formulas need neither hit 0 and 1 exactly nor cope
 * with input beyond them. Both name lookups walk one constant table, and no state is kept between
 * calls. A new curve needs an enum value, a row in kNames and a case in Curve.
 */
#include "platform/anim/Easing.h"

#include <array>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves swing past their ends. The cubic (k + 1)t^3 - k t^2 reaches 1 at t
// = 1 for any k, so changing it alters the swing but not the end.
constexpr float kBack = 1.70158f;

struct Named {
    std::string_view name;
    Ease ease;
};

// The size must match the number of rows: with too few rows the spare entries would have an empty
// name and Ease::Linear, and ParseEase would then accept an empty string.
constexpr std::array<Named, 32> kNames{{
    {"linear", Ease::Linear},
    {"easeInQuad", Ease::EaseInQuad},
    {"easeOutQuad", Ease::EaseOutQuad},
    {"easeInOutQuad", Ease::EaseInOutQuad},
    {"easeInCubic", Ease::EaseInCubic},
    {"easeOutCubic", Ease::EaseOutCubic},
    {"easeInOutCubic", Ease::EaseInOutCubic},
    {"easeInQuart", Ease::EaseInQuart},
    {"easeOutQuart", Ease::EaseOutQuart},
    {"easeInOutQuart", Ease::EaseInOutQuart},
    {"easeInQuint", Ease::EaseInQuint},
    {"easeOutQuint", Ease::EaseOutQuint},
    {"easeInOutQuint", Ease::EaseInOutQuint},
    {"easeInSine", Ease::EaseInSine},
    {"easeOutSine", Ease::EaseOutSine},
    {"easeInOutSine", Ease::EaseInOutSine},
    {"easeInExpo", Ease::EaseInExpo},
    {"easeOutExpo", Ease::EaseOutExpo},
    {"easeInOutExpo", Ease::EaseInOutExpo},
    {"easeInCirc", Ease::EaseInCirc},
    {"easeOutCirc", Ease::EaseOutCirc},
    {"easeInOutCirc", Ease::EaseInOutCirc},
    {"easeInBounce", Ease::EaseInBounce},
    {"easeOutBounce", Ease::EaseOutBounce},
    {"easeInOutBounce", Ease::EaseInOutBounce},
    {"easeInBack", Ease::EaseInBack},
    {"easeOutBack", Ease::EaseOutBack},
    {"easeInOutBack", Ease::EaseInOutBack},
    {"easeInElastic", Ease::EaseInElastic},
    {"easeOutElastic", Ease::EaseOutElastic},
    {"easeInOutElastic", Ease::EaseInOutElastic},
    {"spring", Ease::Spring},
}};

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which a plain char can hold for bytes outside ASCII.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

float PowIn(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) {
        r *= t;
    }
    return r;
}

float PowerCurve(float t, int n, int shape) {  // shape: 0 in, 1 out, 2 in-out
    switch (shape) {
        case 0:
            return PowIn(t, n);
        case 1:
            return 1.0f - PowIn(1.0f - t, n);
        default:
            return t < 0.5f ? PowIn(2.0f, n - 1) * PowIn(t, n)
                            : 1.0f - PowIn(-2.0f * t + 2.0f, n) / 2.0f;
    }
}

// Four parabolas that touch 1 where they meet. Since n equals d squared, the first reaches 1 at t
// = 1/d; the next is centred on 1.5/d, dips to 0.75 and is back at 1 by 2/d. The later dips go to
// 0.9375 and 0.984375. Changing n or d alone would open gaps at the joins.
float BounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Expects t strictly between 0 and 1. Outside that range the circ roots and the spring's power can
// be NaN.
float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseInQuad:
            return PowerCurve(t, 2, 0);
        case Ease::EaseOutQuad:
            return PowerCurve(t, 2, 1);
        case Ease::EaseInOutQuad:
            return PowerCurve(t, 2, 2);
        case Ease::EaseInCubic:
            return PowerCurve(t, 3, 0);
        case Ease::EaseOutCubic:
            return PowerCurve(t, 3, 1);
        case Ease::EaseInOutCubic:
            return PowerCurve(t, 3, 2);
        case Ease::EaseInQuart:
            return PowerCurve(t, 4, 0);
        case Ease::EaseOutQuart:
            return PowerCurve(t, 4, 1);
        case Ease::EaseInOutQuart:
            return PowerCurve(t, 4, 2);
        case Ease::EaseInQuint:
            return PowerCurve(t, 5, 0);
        case Ease::EaseOutQuint:
            return PowerCurve(t, 5, 1);
        case Ease::EaseInOutQuint:
            return PowerCurve(t, 5, 2);
        case Ease::EaseInSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::EaseOutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::EaseInOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        // The expo formulas miss their ends slightly: at t = 0 this one would give 2^-10, about
        // 0.001. The callers' end checks supply the exact 0 and 1.
        case Ease::EaseInExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::EaseOutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::EaseInOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::EaseInCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::EaseOutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::EaseInOutCirc: {
            const float u = 2.0f * t;
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - u * u)) / 2.0f
                            : (std::sqrt(1.0f - (2.0f - u) * (2.0f - u)) + 1.0f) / 2.0f;
        }
        // The in-bounce is the out-bounce played backwards and upside down; the in-out form
        // squeezes one of each into half the time and half the height, meeting at 0.5.
        case Ease::EaseInBounce:
            return 1.0f - BounceOut(1.0f - t);
        case Ease::EaseOutBounce:
            return BounceOut(t);
        case Ease::EaseInOutBounce:
            return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + BounceOut(2.0f * t - 1.0f)) / 2.0f;
        // Goes below zero first: t = 0.5 gives about -0.088. A value eased with it therefore moves
        // away from its goal before heading there.
        case Ease::EaseInBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::EaseOutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        // Both halves give 0.5 at t = 0.5, where u is 1: the first is ((c + 1) - c) / 2, the
        // second (-(c + 1) + c + 2) / 2. That holds for any c.
        case Ease::EaseInOutBack: {
            constexpr float c = kBack * 1.525f;
            const float u = 2.0f * t;
            return t < 0.5f
                       ? (u * u * ((c + 1.0f) * u - c)) / 2.0f
                       : ((u - 2.0f) * (u - 2.0f) * ((c + 1.0f) * (u - 2.0f) + c) + 2.0f) / 2.0f;
        }
        case Ease::EaseInElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) *
                   std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
        case Ease::EaseOutElastic:
            return std::pow(2.0f, -10.0f * t) *
                       std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) +
                   1.0f;
        // At t = 0.5 the sine is at -1 and both powers are 1, so the two halves meet at 0.5.
        case Ease::EaseInOutElastic: {
            const float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
        }
        case Ease::Spring:
            // A wobble that settles on the end: overshoots, then decays.
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
                   (1.0f + 1.2f * (1.0f - t));
    }
    // Reached when ease holds a number that is no enumerator; the curve is then a straight line.
    return t;
}

}  // namespace

std::optional<Ease> ParseEase(std::string_view name) {
    for (const Named& n : kNames) {
        if (SameName(n.name, name)) {
            return n.ease;
        }
    }
    return std::nullopt;
}

// The view points at a string literal in the table, so it stays valid for the life of the program.
std::string_view EaseName(Ease ease) {
    for (const Named& n : kNames) {
        if (n.ease == ease) {
            return n.name;
        }
    }
    return "linear";
}

float EaseFraction(Ease ease, float t) {
    if (!(t > 0.0f)) {  // also NaN
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return Curve(ease, t);
}

// The ends are returned directly because start + (end - start) need not equal end in float: from
// 1e8 to 1 the difference rounds to -1e8 and the sum would be 0. A NaN t gives start. Between the
// ends the result can leave the start..end range with curves that overshoot.
float EaseValue(Ease ease, float start, float end, float t) {
    if (!(t > 0.0f)) {
        return start;
    }
    if (t >= 1.0f) {
        return end;
    }
    return start + (end - start) * Curve(ease, t);
}

}  // namespace engine
