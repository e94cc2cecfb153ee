#pragma once
// The combo counter "t_monhit" on the play panel: shown from the third hit of a run of shots
// that all hit a monster, with a text and colour by run length and a "combo" sound; the run
// ends with the first shot that hits nothing. It keeps the best run ("combo") and reports the
// 50- and 100-hit combo achievements (once each: the flags "Achieve3", "Achieve4").
// Game time; main thread only (the service's answers arrive there too).
#include <array>
#include <glm/vec4.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace engine {
class Transform;
class UILabel;
}  // namespace engine

class EffectMonsterHitText : public engine::ComponentT<EffectMonsterHitText, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "EffectMonsterHitText";
    static constexpr int combo_max = 50;
    static constexpr int combo_max2 = 100;
    static constexpr float showtime = 1.2f;

    engine::UILabel* m_text = nullptr;
    float m_fEndTime = 0.0f;
    int m_hitcount = 0;
    int m_maxcount = 0;
    std::array<glm::vec4, 6> m_colorlist{};
    engine::Transform* m_tm = nullptr;
    float m_fNowScale = 0.0f;
    int aCombo50 = 0;
    int aCombo100 = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void HitMonster(bool bMonsterHit);
    void ChangeStatus();

    // The game service's answers.
    void OnAchieveCombo50(bool success);
    void OnAchieveCombo100(bool success);

    // The longest run seen since start-up, in any scene (dumps).
    static int RunBest() { return s_runBest; }

private:
    void load();
    void report(int which);
    bool m_bLoaded = false;
    static inline int s_runBest = 0;
};
