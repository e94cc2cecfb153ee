#pragma once
// Stand-in until the combo counter is built: the game manager's pointer stays null, so no
// combo is counted.
class EffectMonsterHitText {
public:
    void HitMonster(bool /*bMonsterHit*/) {}
    void ChangeStatus() {}
};
