#pragma once
// Components declare the values "set on the object in the scene" by visiting them:
//   void Fields(FieldVisitor& v) override { v.Field("m_fSpeed", m_fSpeed); }
// The content loader, Instantiate's reference remapping and state dumps are all visitors, so
// one declaration serves reading, copying and writing.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ObjectRef.h"

namespace engine {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, glm::vec2& v) = 0;
    virtual void Field(std::string_view name, glm::vec3& v) = 0;
    virtual void Field(std::string_view name, glm::vec4& v) = 0;
    virtual void Field(std::string_view name, ObjectRef& v) = 0;
    virtual void Field(std::string_view name, std::vector<int>& v) = 0;
    virtual void Field(std::string_view name, std::vector<float>& v) = 0;
    virtual void Field(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void Field(std::string_view name, std::vector<ObjectRef>& v) = 0;

    // Enumerations are stored as their integer values.
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& v) {
        int i = static_cast<int>(v);
        Field(name, i);
        v = static_cast<E>(i);
    }
};

// A visitor that ignores everything but object references; subclasses override those.
class ReferenceVisitor : public FieldVisitor {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, glm::vec2&) override {}
    void Field(std::string_view, glm::vec3&) override {}
    void Field(std::string_view, glm::vec4&) override {}
    void Field(std::string_view, std::vector<int>&) override {}
    void Field(std::string_view, std::vector<float>&) override {}
    void Field(std::string_view, std::vector<std::string>&) override {}
    void Field(std::string_view name, std::vector<ObjectRef>& v) override {
        for (ObjectRef& r : v) {
            Field(name, r);
        }
    }
    using FieldVisitor::Field;
};

}  // namespace engine
