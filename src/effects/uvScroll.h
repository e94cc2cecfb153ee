#pragma once
// Scrolls the main texture of its renderer's own material at scrollSpeed texture units per
// second of game time; the offset keeps growing. The game manager and the tutorial switch it
// off during a boss fight and on again after (SetEnabled); it goes on from where it stood.
// Main thread only.
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace engine {
class Material;
}

class uvScroll : public engine::ComponentT<uvScroll, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "uvScroll";
    static constexpr float scrollSpeed = -0.13f;

    glm::vec2 uvVec{0.0f};
    std::shared_ptr<engine::Material> m_srcmaterial;

    static constexpr std::string_view railpath = "/house/rail";

    void Start() override;
    void Update() override;

    // Switches the scroller of the active scene's rail; false when the scene has none.
    static bool SetRailScroll(bool on);
};
