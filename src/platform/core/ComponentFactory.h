#pragma once
// Creates components by the type name content files use. Component types register themselves
// from a static initialiser in their .cpp:  ENGINE_REGISTER_COMPONENT(GameManager);
// (the libraries are linked whole, so every registration runs before main).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class ComponentFactory {
public:
    using Maker = std::unique_ptr<Component> (*)();

    static ComponentFactory& Get();
    void Register(std::string_view typeName, Maker maker);
    // nullptr for an unknown type.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    bool Has(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

private:
    std::unordered_map<std::string, Maker> m_Makers;
};

template <class T>
struct ComponentRegistration {
    ComponentRegistration() {
        ComponentFactory::Get().Register(
            T::kTypeName, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    }
};

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT(T) \
    static const ::engine::ComponentRegistration<T> s_componentRegistration_##T
