#pragma once
// One of the play panel's fly-up sprites: for each coin paid out it flies from the field's
// front edge up to its home place in the coin counter. Idle -> waiting (only with a delay) ->
// flying (0.7 s) -> idle. Game time, so it stands still at time scale 0. Main thread only.
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"

class PayFlier : public engine::ComponentT<PayFlier, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "PayFlier";

    static constexpr float screenratio_x = 10.5f;
    static constexpr float starty = -47.0f;
    static constexpr float speed = 0.1f;
    static constexpr float taketime = 0.7f;
    static constexpr float tweentimeunit = 1.4285714626312256f;

    bool bUsed = false;
    float m_fNextTime = 0.0f;
    float m_tweenstattime = 0.0f;
    engine::Transform* m_tm = nullptr;
    glm::vec3 m_initPos{0.0f};
    glm::vec3 m_tweenpos_s{0.0f};
    int m_frameindex = 0;

    void StartFly(float nowtime, float x, float delaytime);

    void Awake() override;
    void Update() override;

private:
    void remember();
    bool m_bRemembered = false;
};
