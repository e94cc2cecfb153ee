#pragma once
// A monster of the tutorial field, made from one of the tutorial scene's two monster templates.
// Exercise 1 has one that stands in the middle of the rail and falls at the first hit; exercise
// 2 has eight that walk the rail like the game's, kind 0 falling at the second hit and kind 1
// at the third. Tutorial shots call OnHit; the clips' end events call CallbackAniEnd.
//
// Main thread only. The life bar is its own copy of the "/monlife" template, parented to it.
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class TutorialMonster : public engine::ComponentT<TutorialMonster, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TutorialMonster";
    // Slightly slower than the game's monsters, as the lesson was tuned.
    static constexpr float movespeed = 1.9999979f;
    static constexpr float wrapx = -8.0f;
    static constexpr float hiddeny = 100.0f;
    static constexpr float centerlife = 0.99f;

    int m_slot = 0;
    int m_index = 0;
    float m_maxlife = 0.0f;
    float m_nowlife = 0.0f;
    bool m_bLive = true;
    bool m_bInitCollision = true;
    bool m_bCenter = false;
    engine::Handle<engine::GameObject> m_hpbar;
    engine::Handle<engine::GameObject> m_tm;
    glm::vec3 m_pos{0.0f};

    TutorialMonster();
    TutorialMonster(const TutorialMonster& other);

    // pos is the local position on the rail; hpbar the life-bar template.
    void Birth(int slot, int index, const glm::vec3& pos, engine::GameObject* hpbar);
    void BirthCenter(int index, const glm::vec3& pos, engine::GameObject* hpbar);
    void OnHit();
    // End of "hit" (0) or "die" (1).
    void CallbackAniEnd(int animEvent);
    void TutorialEnd();
    void Update() override;

private:
    void bindMethods();
    void ApplyPosition();
};
