#pragma once
// The named parameters of a tween, written the way the game asks for them:
//   Tween::MoveTo(banner, {{"position", glm::vec3(0)}, {"time", 0.5f}, {"islocal", true},
//                          {"easeType", "easeOutBack"}, {"oncomplete", "ScaleEnd"}});
// Keys are compared without regard to case ("easetype" and "easeType" are the same key).
// Values convert from numbers, bools, strings, vectors, colours and objects.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class GameObject;

class TweenValue {
public:
    using Storage =
        std::variant<std::monostate, float, bool, std::string, glm::vec3, glm::vec4, GameObject*>;
    TweenValue() = default;
    TweenValue(int v) : m_V(static_cast<float>(v)) {}            // NOLINT: implicit by design
    TweenValue(float v) : m_V(v) {}                              // NOLINT
    TweenValue(double v) : m_V(static_cast<float>(v)) {}         // NOLINT
    TweenValue(bool v) : m_V(v) {}                               // NOLINT
    TweenValue(const char* v) : m_V(std::string(v ? v : "")) {}  // NOLINT
    TweenValue(std::string v) : m_V(std::move(v)) {}             // NOLINT
    TweenValue(std::string_view v) : m_V(std::string(v)) {}      // NOLINT
    TweenValue(const glm::vec3& v) : m_V(v) {}                   // NOLINT
    TweenValue(const glm::vec4& v) : m_V(v) {}                   // NOLINT
    TweenValue(GameObject* v) : m_V(v) {}                        // NOLINT

    const float* AsFloat() const { return std::get_if<float>(&m_V); }
    const bool* AsBool() const { return std::get_if<bool>(&m_V); }
    const std::string* AsString() const { return std::get_if<std::string>(&m_V); }
    const glm::vec3* AsVec3() const { return std::get_if<glm::vec3>(&m_V); }
    const glm::vec4* AsVec4() const { return std::get_if<glm::vec4>(&m_V); }
    GameObject* const* AsObject() const { return std::get_if<GameObject*>(&m_V); }
    const Storage& Raw() const { return m_V; }

private:
    Storage m_V;
};

using TweenArgs = std::vector<std::pair<std::string, TweenValue>>;

// Reads typed values out of a TweenArgs for one tween call, and says on stderr which keys were
// not understood or had the wrong kind of value (once per call; the tween still runs).
class TweenArgReader {
public:
    TweenArgReader(std::string_view call, const TweenArgs& args) : m_Call(call), m_Args(args) {}

    std::optional<float> Float(std::string_view key);
    std::optional<bool> Bool(std::string_view key);
    std::optional<std::string> String(std::string_view key);
    std::optional<glm::vec3> Vec3(std::string_view key);
    std::optional<glm::vec4> Vec4(std::string_view key);
    // An object value; a present but null object reads as nullopt too.
    std::optional<GameObject*> Object(std::string_view key);
    // The value as given, for callback parameters.
    const TweenValue* Any(std::string_view key);

    // Reports keys nobody asked for and wrong kinds, then forgets them.
    void Finish();

private:
    const TweenValue* Find(std::string_view key);
    void Wrong(std::string_view key, const char* expected);

    std::string_view m_Call;
    const TweenArgs& m_Args;
    std::vector<size_t> m_Used;
    std::string m_Problems;
};

// Case-insensitive ASCII comparison, as tween keys and option names are matched.
bool SameKey(std::string_view a, std::string_view b);

}  // namespace engine
