#pragma once
// A named clip of keyframed curves: local position, local rotation (Euler degrees, so a key
// may say 720 for two turns), local scale and colour of the clip's object or of a child below
// it, plus events that call a named method with an int when the playhead passes their time.
//
// Content, one clip per file (assets/clips/*.json):
//   {"name": "side_up", "length": 1.0, "wrap": "once",
//    "curves": [{"path": "", "property": "position", "interp": "smooth",
//                "keys": [[0, 0, -2, 0], [1, 0, 0, 0]]},
//               {"path": "body", "property": "color", "keys": [[0, 1, 1, 1, 1], [0.2, 1, 0, 0,
//               1]]}],
//    "events": [{"time": 1.0, "function": "CallbackAniEnd", "int": 0}]}
// "name" defaults to the file name, "length" to the last key's time, "wrap" to "once"
// (once | loop | pingpong | clampforever), "interp" to "linear" (linear | smooth: cosine-shaped,
// no velocity jumps at the keys | step). A key is [time, x, y, z] (colour: [time, r, g, b, a]).
//
// Clips are immutable once loaded and shared by every player that uses them (see ClipLibrary).
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WrapMode { Once, Loop, PingPong, ClampForever };
enum class CurveProperty { Position, Rotation, Scale, Color };
enum class CurveInterp { Linear, Smooth, Step };

struct ClipKey {
    float time = 0.0f;
    glm::vec4 value{0.0f};
};

struct ClipCurve {
    std::string path;  // below the player's object; empty for the object itself
    CurveProperty property = CurveProperty::Position;
    CurveInterp interp = CurveInterp::Linear;
    std::vector<ClipKey> keys;  // sorted by time, at least one

    glm::vec4 Sample(float time) const;
};

struct ClipEvent {
    float time = 0.0f;
    std::string function;
    int intParameter = 0;
};

class AnimationClip {
public:
    // A clip from its JSON text; nullptr with `error` set when malformed.
    static std::shared_ptr<AnimationClip> Parse(std::string_view json,
                                                std::string_view fallbackName, std::string& error);

    const std::string& Name() const { return m_Name; }
    float Length() const { return m_Length; }
    WrapMode Wrap() const { return m_Wrap; }
    const std::vector<ClipCurve>& Curves() const { return m_Curves; }
    const std::vector<ClipEvent>& Events() const { return m_Events; }

    // The clip time that plays `elapsed` seconds after the start, by the wrap mode.
    float LocalTime(double elapsed) const;

    // For clips built in code (tests, tools).
    AnimationClip(std::string name, float length, WrapMode wrap, std::vector<ClipCurve> curves,
                  std::vector<ClipEvent> events);

private:
    std::string m_Name;
    float m_Length;
    WrapMode m_Wrap;
    std::vector<ClipCurve> m_Curves;
    std::vector<ClipEvent> m_Events;
};

std::string_view WrapModeName(WrapMode mode);

}  // namespace engine
