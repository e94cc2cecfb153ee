#pragma once
// A monster of the title screen: flat at first, it springs up to full height 1.5 s after the
// scene starts, DisplayIndex quarters of a second later than the first. Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class TitleMonster : public engine::ComponentT<TitleMonster, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TitleMonster";
    static constexpr float kFirstDelay = 1.5f;
    static constexpr float kStepDelay = 0.25f;
    static constexpr float kPopTime = 0.25f;

    int DisplayIndex = 1;  // set per object in the scene
    bool m_bDisplay = false;
    float m_fDisplayTime = 0.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
};
