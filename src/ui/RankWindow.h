#pragma once
// A ranking page that only hides itself when the scene starts, after moving to "showpos".
// Main thread only.
#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"

class RankWindow : public engine::ComponentT<RankWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "RankWindow";

    glm::vec3 showpos{0.0f};

    RankWindow() = default;
    RankWindow(const RankWindow& other) : ComponentT(other), showpos(other.showpos) {}

    void Fields(engine::FieldVisitor& v) override { v.Field("showpos", showpos); }
    void Start() override;
};
