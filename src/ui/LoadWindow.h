#pragma once
// The loading page with one of the 13 tips ("msg_tips"), drawn at random each time it is
// shown. Scene field: "showpos" (it moves there when the scene starts and is hidden).
// Main thread only.
#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"

class LoadWindow : public engine::ComponentT<LoadWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "LoadWindow";

    glm::vec3 showpos{0.0f};

    LoadWindow();
    LoadWindow(const LoadWindow& other);

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    void GameStart();
    // The tip last shown (0 to 12), -1 before the first.
    int LastTip() const { return m_nTip; }

private:
    void bindMethods();

    int m_nTip = -1;
};
