/*
 * Runs one shared flash for all pay-outs and gives each pay-out the next text of a ring. The four
 * start methods go through flash(), which enables the component and sets the end time; Update()
 * fades the glow until then and disables the component again. Awake() looks up the children and
 * icons once, and a lookup that fails leaves a null that the later code skips. The callers'
 * nowtime must come from the same clock as engine::Time::GameTime(), because Update() compares the
 * two.
 */
#include "effects/EffectCoinDrop.h"

#include <algorithm>
#include <string>

#include "effects/EffectCoinDropText.h"
#include "effects/EffectItemDropText.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/UISprite.h"
#include "ui/ItemIconScript.h"

ENGINE_REGISTER_COMPONENT(EffectCoinDrop);

namespace {

constexpr const char* kPlayPanel = "/UICamera/PanelManager/PlayPanel/";

// The icon is found by its path under the play panel, so it need not be a child of this object.
// The result is null when the object or its script is absent.
ItemIconScript* Icon(std::string_view name, eGameItem item) {
    engine::GameObject* obj =
        engine::SceneManager::Get().ActiveScene().FindByPath(kPlayPanel + std::string(name), true);
    ItemIconScript* icon = obj ? obj->GetComponent<ItemIconScript>() : nullptr;
    if (icon) {
        icon->SetItem(item);
    }
    return icon;
}

template <class T>
T* ChildScript(engine::GameObject* self, const std::string& name) {
    engine::GameObject* child = self->FindChild(name);
    return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace

void EffectCoinDrop::Awake() {
    engine::GameObject* self = GetGameObject();
    m_EffectBottom = self->FindChild("eff_coindrop");
    for (int i = 0; i < coindroptextmax; ++i) {
        m_coindroptext[static_cast<size_t>(i)] =
            ChildScript<EffectCoinDropText>(self, "t_cd" + std::to_string(i));
    }
    for (int i = 0; i < itemdroptextmax; ++i) {
        m_objdroptext[static_cast<size_t>(i)] =
            ChildScript<EffectItemDropText>(self, "t_item" + std::to_string(i));
    }
    m_itemtimemultishot = Icon("h_i_ms", eGameItem::MultiShot);
    m_itemtimedoublecoin = Icon("h_i_dc", eGameItem::DoubleCoin);
    m_itemtimeunlimited = Icon("h_i_un", eGameItem::Unlimited);
    m_itemtimedoubleshot = Icon("h_i_ds", eGameItem::DoubleShot);
}

void EffectCoinDrop::Start() {
    // A flash started before this point has already set an end time above zero and must keep
    // running.
    if (m_fNextTime <= 0.0f) {
        if (m_EffectBottom) {
            m_EffectBottom->SetActive(false);
        }
        SetEnabled(false);
    }
}

void EffectCoinDrop::flash(float nowtime) {
    // Update() disabled the component when the last flash ended; without this the new one would
    // neither fade nor end.
    SetEnabled(true);
    if (m_EffectBottom) {
        m_EffectBottom->SetActive(true);
        // A flash already on starts over, so back-to-back pay-outs each show.
        if (auto* p = m_EffectBottom->GetComponent<engine::ParticleSystem>()) {
            p->Play(true);
        }
    }
    m_fNextTime = nowtime + coindropeffectendtime;
}

void EffectCoinDrop::Update() {
    const float now = static_cast<float>(engine::Time::GameTime());
    if (m_fNextTime < now) {
        if (m_EffectBottom) {
            m_EffectBottom->SetActive(false);
        }
        SetEnabled(false);
        return;
    }
    // The flash fades out over its time instead of blinking off.
    if (auto* glow = m_EffectBottom ? m_EffectBottom->GetComponent<engine::UISprite>() : nullptr) {
        glm::vec4 c = glow->GetColor();
        // With 0.5 s left alpha is 1, with 0.25 s left it is 0.5. The clamp also covers a nowtime
        // that lies ahead of the clock.
        c.a = std::clamp((m_fNextTime - now) / coindropeffectendtime, 0.0f, 1.0f);
        glow->SetColor(c);
    }
}

void EffectCoinDrop::CoinDropEffectStart(float nowtime, int coinnum, float x, bool doublecoin) {
    flash(nowtime);
    // The negative factor mirrors the side: x = 1 gives -10.5, while x = 3 gives -31.5 and is held
    // at -21.
    const float px = std::clamp(x * -screenratio_x, -screenmax_x, screenmax_x);
    if (EffectCoinDropText* text = m_coindroptext[static_cast<size_t>(m_coindroptextidx)]) {
        text->SetCoinNum(nowtime, coinnum, px, doublecoin);
    }
    // The index moves on even past a null slot, so one absent text does not stop the ring.
    m_coindroptextidx = (m_coindroptextidx + 1) % coindroptextmax;
}

// Crystals, items and figures share this ring of two, so a third pay-out takes over the first
// one's text even if it is still showing.
EffectItemDropText* EffectCoinDrop::nextItemText() {
    EffectItemDropText* text = m_objdroptext[static_cast<size_t>(m_itemdroptextidx)];
    m_itemdroptextidx = (m_itemdroptextidx + 1) % itemdroptextmax;
    return text;
}

void EffectCoinDrop::CrystalDropEffectStart(float nowtime) {
    flash(nowtime);
    if (EffectItemDropText* text = nextItemText()) {
        text->SetCrystalText(nowtime);
    }
}

void EffectCoinDrop::ObjDropEffectStart(float nowtime, int itmindex) {
    flash(nowtime);
    if (EffectItemDropText* text = nextItemText()) {
        text->SetItemText(nowtime, itmindex);
    }
}

void EffectCoinDrop::FigureDropEffectStart(float nowtime, int monindex) {
    flash(nowtime);
    if (EffectItemDropText* text = nextItemText()) {
        text->SetFigureText(nowtime, monindex);
    }
}

void EffectCoinDrop::ChangeStatus() {
    if (m_EffectBottom) {
        m_EffectBottom->SetActive(false);
    }
    for (EffectCoinDropText* text : m_coindroptext) {
        if (text) {
            text->GetGameObject()->SetActive(false);
        }
    }
    for (ItemIconScript* icon :
         {m_itemtimemultishot, m_itemtimedoublecoin, m_itemtimeunlimited, m_itemtimedoubleshot}) {
        if (icon) {
            icon->ChangeStatus();
        }
    }
    // m_fNextTime keeps its old value here; flash() writes a new one whenever it enables the
    // component.
    SetEnabled(false);
}
