/*
 * Keeps one process-wide table from type name to maker function, filled by static initialisers and
 * read later to build components by name. The first registration of a name wins: emplace leaves
 * the existing maker in place and the newcomer is only reported.
 */
#include "platform/core/ComponentFactory.h"

#include <algorithm>
#include <cstdio>

namespace engine {

ComponentFactory& ComponentFactory::Get() {
    static ComponentFactory* factory = new ComponentFactory();  // used by static initialisers
    return *factory;
}

void ComponentFactory::Register(std::string_view typeName, Maker maker) {
    auto [it, inserted] = m_Makers.emplace(std::string(typeName), maker);
    if (!inserted) {
        std::fprintf(stderr, "engine: component type '%s' registered twice\n", it->first.c_str());
    }
}

std::unique_ptr<Component> ComponentFactory::Create(std::string_view typeName) const {
    auto it = m_Makers.find(std::string(typeName));
    return it == m_Makers.end() ? nullptr : it->second();
}

bool ComponentFactory::Has(std::string_view typeName) const {
    return m_Makers.count(std::string(typeName)) != 0;
}

std::vector<std::string> ComponentFactory::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, maker] : m_Makers) {
        names.push_back(name);
    }
    // The hash map's order is unspecified, so sorting gives callers a repeatable list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
