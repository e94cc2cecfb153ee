#pragma once
// The pay-out pop-ups on the play panel ("scr_coindrop"): a short flash at the front edge and a
// rising text for whatever pays out over it (coins, a crystal, an item, a figure). Three coin
// texts and two item texts take turns, so a new pop-up reuses the oldest of its kind. It also
// holds the play panel's four 60-second item icons. Game time; main thread only.
#include <array>
#include <string_view>

#include "platform/core/Behaviour.h"

class EffectCoinDropText;
class EffectItemDropText;
class ItemIconScript;

class EffectCoinDrop : public engine::ComponentT<EffectCoinDrop, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "EffectCoinDrop";
    static constexpr float coindropeffectendtime = 0.5f;
    static constexpr float screenratio_x = 10.5f;
    static constexpr float screenmax_x = 21.0f;
    static constexpr int coindroptextmax = 3;
    static constexpr int itemdroptextmax = 2;

    float m_fNextTime = 0.0f;
    engine::GameObject* m_EffectBottom = nullptr;
    std::array<EffectCoinDropText*, coindroptextmax> m_coindroptext{};
    int m_coindroptextidx = 0;
    std::array<EffectItemDropText*, itemdroptextmax> m_objdroptext{};
    int m_itemdroptextidx = 0;
    ItemIconScript* m_itemtimemultishot = nullptr;
    ItemIconScript* m_itemtimedoublecoin = nullptr;
    ItemIconScript* m_itemtimeunlimited = nullptr;
    ItemIconScript* m_itemtimedoubleshot = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void CoinDropEffectStart(float nowtime, int coinnum, float x, bool doublecoin);
    void CrystalDropEffectStart(float nowtime);
    void ObjDropEffectStart(float nowtime, int itmindex);
    void FigureDropEffectStart(float nowtime, int monindex);
    void ChangeStatus();

private:
    void flash(float nowtime);
    EffectItemDropText* nextItemText();
};
