/*
 * Shows a text with a picture that rises and then hides or, for a figure, goes over to a flight of
 * the picture alone. The three Set methods choose text, picture and duration and pass them to
 * show(), which resets place, scale and phase for the next use. Update() reads the phase from two
 * fields: m_bPic tells whether there is a flight at all, and m_doframe is 0 during the rise and 1
 * during the flight.
 */
#include "effects/EffectItemDropText.h"

#include "definitions/GlobalData.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"

ENGINE_REGISTER_COMPONENT(EffectItemDropText);

namespace {

constexpr float kRiseY = 14.0f;
constexpr float kRiseZ = 0.1f;
constexpr glm::vec2 kCrystalPixel{1405.0f, 127.0f};

// The offset counts on from index, so the strings of one group must follow each other in order.
// Without GlobalData the text is empty.
std::string Text(eStrIndex index, int offset = 0) {
    GlobalData* g = GlobalData::Manager;
    return g ? g->GetString(ToInt(index) + offset) : std::string();
}

}  // namespace

void EffectItemDropText::Fields(engine::FieldVisitor& v) {
    v.Field("childpic", childpic);
    // Where the picture flies to depends on where the scene puts the text.
    v.Field("m_targetpos", m_targetpos);
}

void EffectItemDropText::Awake() {
    remember();
}

// Keeps the scene's places of text and picture before either moves, since show() returns both to
// them. Without a picture child, childtm and m_pic stay null and later steps skip them.
void EffectItemDropText::remember() {
    if (m_bRemembered) {
        return;
    }
    m_bRemembered = true;
    m_tm = &GetTransform();
    m_initPos = m_tm->LocalPosition();
    m_text = GetGameObject()->GetComponent<engine::UILabel>();
    if (engine::GameObject* pic = childpic.Get()) {
        childtm = &pic->GetTransform();
        m_childpos = childtm->LocalPosition();
        m_pic = pic->GetComponent<engine::UISprite>();
    }
}

void EffectItemDropText::Start() {
    if (m_fEndTime <= 0.0f) {
        GetGameObject()->SetActive(false);
    }
}

void EffectItemDropText::show(float nowtime, float showtime, bool pic, glm::vec2 pixel,
                              const std::string& text) {
    remember();
    m_bPic = pic;
    m_doframe = 0;
    GetGameObject()->SetActive(true);
    m_fEndTime = nowtime + showtime;
    m_tm->SetLocalPosition(m_initPos);
    if (childtm) {
        // An earlier figure flight leaves the picture away from its place and at about half size.
        childtm->SetLocalPosition(m_childpos);
        childtm->SetLocalScale(glm::vec3(1.0f));
    }
    if (m_pic) {
        m_pic->SetLowerLeftPixel(pixel);
    }
    if (m_text) {
        m_text->SetText(text);
    }
}

void EffectItemDropText::SetCrystalText(float nowtime) {
    show(nowtime, itemshowtime, false, kCrystalPixel, Text(eStrIndex::ButtonCrystal));
}

void EffectItemDropText::SetItemText(float nowtime, int itmindex) {
    // Item pictures lie 128 pixels apart in one row, so itmindex 3 starts at x = 384.
    show(nowtime, itemshowtime, false, glm::vec2(128.0f * static_cast<float>(itmindex), 255.0f),
         Text(eStrIndex::ItemIce, itmindex));
}

void EffectItemDropText::SetFigureText(float nowtime, int monindex) {
    // Keeps the table read within its ten entries: a monindex of 10 or -1 takes entry 0, x = 256.
    const int i = monindex >= 0 && monindex < 10 ? monindex : 0;
    show(nowtime, figureshowtime, true, glm::vec2(static_cast<float>(figurepixel_x[i]), 127.0f),
         Text(eStrIndex::FigureName1, monindex));
}

void EffectItemDropText::rise(float dt) {
    glm::vec3 p = m_tm->LocalPosition();
    p.y += kRiseY * dt;
    p.z += kRiseZ * dt;
    m_tm->SetLocalPosition(p);
}

void EffectItemDropText::Update() {
    const float t = static_cast<float>(engine::Time::GameTime());
    const float dt = engine::Time::DeltaTime();
    if (!m_bPic) {
        if (t > m_fEndTime) {
            GetGameObject()->SetActive(false);
        } else {
            rise(dt);
        }
        return;
    }
    if (m_doframe == 0) {
        if (t <= m_fEndTime) {
            rise(dt);
            return;
        }
        m_doframe = 1;
        // From here the field holds the end of the flight, counted from this frame and not from
        // the planned end of the rise.
        m_fEndTime = t + tweentaketime;
        m_tweenstattime = t;
        m_tweenpos_e = m_targetpos + m_tm->LocalPosition();
        m_tweenpos_e.z = 0.0f;
        m_tweenpos_s = childtm ? childtm->LocalPosition() : glm::vec3(0.0f);
        return;
    }
    if (t > m_fEndTime) {
        GetGameObject()->SetActive(false);
        return;
    }
    // tweentimeunit is 1 / tweentaketime and must change with it, so that u runs from 0 to 1.
    // After 0.25 s u is 0.5 and the picture's x and y scale is 0.75.
    const float u = (t - m_tweenstattime) * tweentimeunit;
    if (childtm) {
        childtm->SetLocalPosition(m_tweenpos_s * (1.0f - u) + m_tweenpos_e * u);
        childtm->SetLocalScale(glm::vec3(1.0f) * (1.0f - u) + m_tweenscl_e * u);
    }
}
