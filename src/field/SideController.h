#pragma once
// The side walls along the field ("/house/side", clips "side_up" and "side_dn"), raised by the
// wall item, the wall coin and level-ups. The wall time runs on the wall icon, which calls
// GameManager::ItemTimeEnd(Wall) at its end, and that lowers the walls.
//
// m_nSideStatus: 0 down (hidden), 1 up, 2 going down, 3 going down with a rise pending.
// Main thread only; Init runs once, from GameManager::GameStart.
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

class ItemIconScript;

class SideController : public engine::ComponentT<SideController, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SideController";
    static constexpr std::string_view iconpath = "/UICamera/PanelManager/PlayPanel/h_i_wall";

    int m_nSideStatus = 0;
    engine::Handle<ItemIconScript> m_itemtimescript;

    SideController();

    void Init();
    // True when the walls start to rise.
    bool WallAni(bool bUp);
    bool WallAniForLevelUP();
    // End of "side_dn".
    void CallbackAniEnd(int);

private:
    void Raise();
    void Lower();
};
