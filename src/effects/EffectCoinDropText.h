#pragma once
// One rising text of the pay-out pop-ups that names the coins just won ("+N"), in the
// double-coin colour while double coin runs. Lives 1 s; game time. Main thread only.
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace engine {
class Transform;
class UILabel;
}  // namespace engine

class EffectCoinDropText : public engine::ComponentT<EffectCoinDropText, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "EffectCoinDropText";
    static constexpr float showtime = 1.0f;
    static constexpr float risespeed_y = 14.0f;
    static constexpr float risespeed_z = 0.1f;
    static constexpr glm::vec4 doublecoincolor{0.968f, 0.631f, 0.333f, 1.0f};

    glm::vec4 initColor{1.0f};
    std::string m_prevstring;
    engine::UILabel* m_text = nullptr;
    glm::vec3 m_initPos{0.0f};
    float m_fEndTime = 0.0f;
    engine::Transform* m_tm = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetCoinNum(float nowtime, int coinnum, float x, bool doublecoin);

private:
    void remember();
    bool m_bRemembered = false;
};
