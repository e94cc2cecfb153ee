#pragma once
// A title-scene cloud: drifts right at a random speed and comes back at the left edge with a
// new one. Game time. Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class CloudMove : public engine::ComponentT<CloudMove, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "CloudMove";
    static constexpr float m_guidex1 = -100.0f;
    static constexpr float m_guidex2 = 100.0f;

    float m_speedmin = 0.1f;
    float m_speedmax = 2.0f;
    float m_speed = 0.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};
