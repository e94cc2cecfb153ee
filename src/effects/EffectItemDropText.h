#pragma once
// One rising text with a picture for a crystal, an item or a figure that paid out. A crystal
// or item text rises for 2.4 s; a figure text rises for 2 s, then its picture flies in 0.5 s to
// the collection button, shrinking. Game time; main thread only.
#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/ObjectRef.h"

namespace engine {
class Transform;
class UILabel;
class UISprite;
}  // namespace engine

class EffectItemDropText : public engine::ComponentT<EffectItemDropText, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "EffectItemDropText";
    static constexpr float tweentaketime = 0.5f;
    static constexpr float tweentimeunit = 2.0f;
    static constexpr float itemshowtime = 2.4f;
    static constexpr float figureshowtime = 2.0f;
    // Lower-left pixels of the pictures in the pay-out sheet, by eMonsterIndex.
    static constexpr int figurepixel_x[10] = {256, 768, 640, 384, 512, 128, 1152, 1024, 0, 896};

    // The picture child; set in the scene (a path below this object).
    engine::ObjectRef childpic;
    engine::UISprite* m_pic = nullptr;
    engine::Transform* childtm = nullptr;
    glm::vec3 m_childpos{0.0f};
    glm::vec3 m_tweenpos_s{0.0f};
    glm::vec3 m_targetpos{-21.54251f, 77.45455f, 0.0f};
    glm::vec3 m_tweenpos_e{0.0f};
    glm::vec3 m_tweenscl_e{0.5f, 0.5f, 1.0f};
    engine::UILabel* m_text = nullptr;
    glm::vec3 m_initPos{0.0f};
    float m_fEndTime = 0.0f;
    float m_tweenstattime = 0.0f;
    int m_doframe = 0;
    engine::Transform* m_tm = nullptr;
    bool m_bPic = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void SetCrystalText(float nowtime);
    void SetItemText(float nowtime, int itmindex);
    void SetFigureText(float nowtime, int monindex);

private:
    void remember();
    void show(float nowtime, float showtime, bool pic, glm::vec2 pixel, const std::string& text);
    void rise(float dt);
    bool m_bRemembered = false;
};
