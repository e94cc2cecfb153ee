#pragma once
// The boss of a boss time: a monster template copy named "boss" whose Monster script is
// switched off and which gets this script instead (GameManager::doBossFightStart). It idles,
// then walks back and forth in front of the player until its time is up, then leaves to the
// side it walks towards; a defeated boss plays "die". Either way it reports to BossTimeEnd and
// destroys itself.
//
// Main thread only. Hits arrive through OnHit from the shots launched during the boss time.
#include <glm/glm.hpp>
#include <string_view>

#include "definitions/StateEnums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class BossMonster : public engine::ComponentT<BossMonster, engine::Behaviour> {
public:
    using eBossStatus = ::eBossStatus;
    static constexpr std::string_view kTypeName = "BossMonster";
    static constexpr float exitx = 8.0f;
    static constexpr float endx = 4.0f;
    static constexpr float movespeed = 2.5f;
    static constexpr float fastmovespeed = 5.0f;
    static constexpr float scale = 1.5f;
    static constexpr float idletime = 2.0f;
    static constexpr float angrytime = 3.0f;
    // Out of 10000 draws: the chance that a hit makes a calm boss angry.
    static constexpr int angrychance = 2500;

    int m_index = 0;
    int m_level = 0;
    float m_maxlife = 0.0f;
    float m_nowlife = 0.0f;
    float m_movespeed = movespeed;
    bool m_bAngry = false;
    float m_fAngryTime = 0.0f;
    eBossStatus m_status = eBossStatus::eBossStatus_Idle;
    float m_targetx = 0.0f;
    float m_fNextTime = 0.0f;
    float m_fEndTime = 0.0f;
    engine::Handle<engine::GameObject> m_hpbar;
    glm::vec3 m_pos{0.0f};

    BossMonster();

    void Birth(int index, const glm::vec3& pos, engine::GameObject* hpbar);
    void OnHit();
    void SetIdle(float t);
    void DoCmd(eBossStatus cmd);
    // End of "die".
    void CallbackAniEnd(int);
    void Update() override;

    bool IsDefeated() const { return m_nowlife >= m_maxlife; }
};
