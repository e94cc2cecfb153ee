#pragma once
// The timer icon of an item that lasts a while. GoStart shows it and (re)starts the item's time;
// during the last itemonofftime seconds it blinks; at the end it hides and calls
// GameManager::ItemTimeEnd with its item, once. Times are game time, so they stand still at time
// scale 0.
//
// Its owner (the floor, the side walls, the coin-drop effect controller) sets the item with
// SetItem when it is created. Main thread only.
#include <string_view>

#include "definitions/Enums.h"
#include "platform/core/Behaviour.h"

class ItemIconScript : public engine::ComponentT<ItemIconScript, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "ItemIconScript";
    static constexpr float blinktime = 0.5f;

    float m_fEndTime = 0.0f;
    float m_fOnOffTime = 0.0f;
    bool m_bActive = false;
    eGameItem m_gameitemidx = eGameItem::None;

    void Start() override;
    void Update() override;

    void GoStart();
    void GoStartShortTimeForWall();
    void SetItem(eGameItem itemidx) { m_gameitemidx = itemidx; }
    void ChangeStatus();

    // The blink phase: false while a blink hides the picture.
    bool IsVisible() const { return m_bVisible; }

private:
    void Run();
    void SetVisible(bool visible);

    bool m_bVisible = true;
};
