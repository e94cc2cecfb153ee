/*
 * Turns clip JSON into immutable clips and answers two questions about them: which local time
 * belongs to an elapsed time, and what value a curve has at that local time. Parse checks the text
 * piece by piece, with ReadCurve handling each curve, and gives up at the first error with a
 * message and no clip. Sample relies on what that parsing establishes: keys in time order and at
 * least one per curve. The wrap mode only shapes LocalTime here; ending playback is left to the
 * player.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// An unknown word leaves `out` untouched and returns false, which the caller turns into its error
// text.
bool ParseWrap(const std::string& s, WrapMode& out) {
    if (s == "once") {
        out = WrapMode::Once;
    } else if (s == "loop") {
        out = WrapMode::Loop;
    } else if (s == "pingpong") {
        out = WrapMode::PingPong;
    } else if (s == "clampforever") {
        out = WrapMode::ClampForever;
    } else {
        return false;
    }
    return true;
}

// `width` is the number of values that follow the time in a key: 3, or 4 for a colour. ReadCurve
// uses it to check and read the keys.
bool ParseProperty(const std::string& s, CurveProperty& out, int& width) {
    width = 3;
    if (s == "position") {
        out = CurveProperty::Position;
    } else if (s == "rotation") {
        out = CurveProperty::Rotation;
    } else if (s == "scale") {
        out = CurveProperty::Scale;
    } else if (s == "color") {
        out = CurveProperty::Color;
        width = 4;
    } else {
        return false;
    }
    return true;
}

bool ParseInterp(const std::string& s, CurveInterp& out) {
    if (s == "linear") {
        out = CurveInterp::Linear;
    } else if (s == "smooth") {
        out = CurveInterp::Smooth;
    } else if (s == "step") {
        out = CurveInterp::Step;
    } else {
        return false;
    }
    return true;
}

bool Finite(float f) {
    return std::isfinite(f);
}

// Reads one curve; returns an error text or empty.
std::string ReadCurve(const nlohmann::json& j, ClipCurve& c) {
    if (!j.is_object()) {
        return "a curve must be an object";
    }
    if (j.contains("path")) {
        if (!j["path"].is_string()) {
            return "a curve's path must be a string";
        }
        c.path = j["path"].get<std::string>();
    }
    int width = 3;
    // The order of these tests matters: the text is read only after the entry is known to exist
    // and to be a string, since get<std::string>() throws on other types.
    if (!j.contains("property") || !j["property"].is_string() ||
        !ParseProperty(j["property"].get<std::string>(), c.property, width)) {
        return "curve property must be position, rotation, scale or color";
    }
    if (j.contains("interp") &&
        (!j["interp"].is_string() || !ParseInterp(j["interp"].get<std::string>(), c.interp))) {
        return "curve interp must be linear, smooth or step";
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        return "a curve needs at least one key";
    }
    for (const auto& k : j["keys"]) {
        if (!k.is_array() || k.size() != static_cast<size_t>(width + 1)) {
            return "a " + j["property"].get<std::string>() + " key is [time, " +
                   (width == 4 ? "r, g, b, a]" : "x, y, z]");
        }
        ClipKey key;
        for (int i = 0; i <= width; ++i) {
            // Tested after conversion to float, because a number that is valid in JSON, such as
            // 1e39, is beyond float's range.
            if (!k[i].is_number() || !Finite(k[i].get<float>())) {
                return "key values must be finite numbers";
            }
        }
        key.time = k[0].get<float>();
        for (int i = 0; i < width; ++i) {
            key.value[i] = k[i + 1].get<float>();
        }
        if (width == 3) {
            key.value.w = 1.0f;
        }
        // Equal times are allowed and make a jump. With keys at 0, 1, 1 and 2, the value runs
        // towards the first key at 1, then continues from the second one.
        if (key.time < 0.0f || (!c.keys.empty() && key.time < c.keys.back().time)) {
            return "key times must be non-negative and in order";
        }
        c.keys.push_back(key);
    }
    return {};
}

}  // namespace

// Finds the two keys around `time` and blends them; outside the keyed range the nearest end key
// holds. Euler angles are blended as plain numbers, so a rotation from 0 to 720 makes two full
// turns.
glm::vec4 ClipCurve::Sample(float time) const {
    if (keys.empty()) {
        return glm::vec4(0.0f);
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // upper_bound gives the first key later than `time`. The two early returns have dealt with
    // times at or beyond the ends, so this key has one before it.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& b = *it;
    const ClipKey& a = *(it - 1);
    if (interp == CurveInterp::Step || b.time <= a.time) {
        return a.value;
    }
    // The share of the way from a to b: for keys at 0.2 and 1.0, time 0.4 gives (0.4 - 0.2) / 0.8
    // = 0.25.
    float u = (time - a.time) / (b.time - a.time);
    if (interp == CurveInterp::Smooth) {
        // Eases in and out along half a cosine wave: 0.25 becomes about 0.146, while 0, 0.5 and 1
        // stay as they are.
        u = (1.0f - std::cos(kPi * u)) * 0.5f;
    }
    return a.value + (b.value - a.value) * u;
}

// A negative or non-finite length becomes 0, which LocalTime answers with time 0. Events are
// sorted stably, so those sharing a time keep their given order, and the player calls them in that
// order.
AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap,
                             std::vector<ClipCurve> curves, std::vector<ClipEvent> events)
    : m_Name(std::move(name)),
      m_Length(length > 0.0f && Finite(length) ? length : 0.0f),
      m_Wrap(wrap),
      m_Curves(std::move(curves)),
      m_Events(std::move(events)) {
    std::stable_sort(m_Events.begin(), m_Events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text,
                                                    std::string_view fallbackName,
                                                    std::string& error) {
    // With exceptions turned off, bad text yields a discarded value, which the next test catches.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    std::string name(fallbackName);
    if (j.contains("name")) {
        if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
            error = "name must be a non-empty string";
            return nullptr;
        }
        name = j["name"].get<std::string>();
    }
    WrapMode wrap = WrapMode::Once;
    if (j.contains("wrap") &&
        (!j["wrap"].is_string() || !ParseWrap(j["wrap"].get<std::string>(), wrap))) {
        error = "wrap must be once, loop, pingpong or clampforever";
        return nullptr;
    }
    std::vector<ClipCurve> curves;
    float lastKey = 0.0f;
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) {
            error = "curves must be an array";
            return nullptr;
        }
        for (const auto& cj : j["curves"]) {
            ClipCurve c;
            error = ReadCurve(cj, c);
            if (!error.empty()) {
                return nullptr;
            }
            // back() is valid and the latest time of the curve, because ReadCurve refuses empty or
            // unordered keys.
            lastKey = std::max(lastKey, c.keys.back().time);
            curves.push_back(std::move(c));
        }
    }
    float length = lastKey;
    // A stated length wins over the last key in both directions: a longer one holds the last pose
    // for the rest, a shorter one leaves later keys unreached.
    if (j.contains("length")) {
        if (!j["length"].is_number() || !Finite(j["length"].get<float>()) ||
            j["length"].get<float>() < 0.0f) {
            error = "length must be a non-negative number";
            return nullptr;
        }
        length = j["length"].get<float>();
    }
    std::vector<ClipEvent> events;
    if (j.contains("events")) {
        if (!j["events"].is_array()) {
            error = "events must be an array";
            return nullptr;
        }
        for (const auto& ej : j["events"]) {
            if (!ej.is_object() || !ej.contains("function") || !ej["function"].is_string() ||
                !ej.contains("time") || !ej["time"].is_number()) {
                error = "an event needs a time and a function name";
                return nullptr;
            }
            ClipEvent e;
            // An event at 2.0 in a 1.5 s clip moves to 1.5, so it fires at the end instead of
            // lying out of reach. This needs the final length, so events are read after it.
            e.time = std::clamp(ej["time"].get<float>(), 0.0f, length);
            e.function = ej["function"].get<std::string>();
            if (ej.contains("int")) {
                if (!ej["int"].is_number_integer()) {
                    error = "an event's int must be an integer";
                    return nullptr;
                }
                e.intParameter = ej["int"].get<int>();
            }
            events.push_back(std::move(e));
        }
    }
    return std::make_shared<AnimationClip>(std::move(name), length, wrap, std::move(curves),
                                           std::move(events));
}

float AnimationClip::LocalTime(double elapsed) const {
    // A clip without length has only its first pose, and leaving here also keeps fmod from
    // dividing by 0. The negated test sends NaN to 0 as well.
    if (m_Length <= 0.0f || !(elapsed > 0.0)) {
        return 0.0f;
    }
    // In double: a pusher loops for hours, and a float playhead would start to jitter.
    const double len = m_Length;
    switch (m_Wrap) {
        case WrapMode::Loop:
            // With a length of 1, 2.5 s gives 0.5, and exactly 2.0 s gives 0: the seam shows the
            // first pose, not the last.
            return static_cast<float>(std::fmod(elapsed, len));
        case WrapMode::PingPong: {
            // One period runs there and back. With a length of 1, 1.25 s is past the turn and
            // gives 2 - 1.25 = 0.75.
            const double p = std::fmod(elapsed, 2.0 * len);
            return static_cast<float>(p <= len ? p : 2.0 * len - p);
        }
        // Both hold the end time here; they differ in Animation::Advance, which ends playback for
        // Once alone.
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return static_cast<float>(std::min(elapsed, len));
}

// The reverse of ParseWrap, so the words in both must stay the same. ClampForever leaves the
// switch to reach the final return.
std::string_view WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Once:
            return "once";
        case WrapMode::Loop:
            return "loop";
        case WrapMode::PingPong:
            return "pingpong";
        case WrapMode::ClampForever:
            break;
    }
    return "clampforever";
}

}  // namespace engine
