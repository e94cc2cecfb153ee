#pragma once
// The controller of "SceneChangeLang": waits one frame after a language change, then loads
// "SceneTitle" fresh with the new texts. Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class SceneChangeNation : public engine::ComponentT<SceneChangeNation, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SceneChangeNation";
    static constexpr int kLoadFrame = 2;

    int m_nFrame = 0;

    void Awake() override;
    void Update() override;
};
