#pragma once
// Reads a component's serialized fields from its JSON object. Absent fields keep their
// defaults; a field of the wrong shape or a key the component does not declare is an error.
// Object references are collected for resolution once the whole scene exists.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/FieldVisitor.h"

namespace engine {

class JsonFieldReader : public FieldVisitor {
public:
    struct PendingRef {
        ObjectRef* ref;
        GameObject* owner;
        std::string field;
    };

    JsonFieldReader(const nlohmann::json& object, GameObject* owner,
                    std::vector<PendingRef>& pending)
        : m_Json(object), m_Owner(owner), m_Pending(pending) {}

    using FieldVisitor::Field;
    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, std::string& v) override;
    void Field(std::string_view name, glm::vec2& v) override;
    void Field(std::string_view name, glm::vec3& v) override;
    void Field(std::string_view name, glm::vec4& v) override;
    void Field(std::string_view name, ObjectRef& v) override;
    void Field(std::string_view name, std::vector<int>& v) override;
    void Field(std::string_view name, std::vector<float>& v) override;
    void Field(std::string_view name, std::vector<std::string>& v) override;
    void Field(std::string_view name, std::vector<ObjectRef>& v) override;

    // After Fields(): the first error, including keys nobody declared ("type" excepted).
    std::string Finish();

private:
    const nlohmann::json* Find(std::string_view name);
    void Fail(std::string_view name, const char* expected);
    template <int N>
    void ReadVec(std::string_view name, float* out);

    const nlohmann::json& m_Json;
    GameObject* m_Owner;
    std::vector<PendingRef>& m_Pending;
    std::set<std::string, std::less<>> m_Seen;
    std::string m_Error;
};

}  // namespace engine
