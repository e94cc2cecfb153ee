#pragma once
// A game-scene cloud under "/cloudgroup": drifts left at a random speed, entering again at
// x = 15 with a new one once it has passed x = -15. Game time. Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

namespace engine {
class Transform;
}

class GameCloudMove : public engine::ComponentT<GameCloudMove, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "GameCloudMove";
    static constexpr float m_guidex1 = 15.0f;
    static constexpr float m_guidex2 = -15.0f;

    float m_speedmin = 0.1f;
    float m_speedmax = 2.0f;
    float m_speed = 0.0f;
    engine::Transform* m_tm = nullptr;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};
