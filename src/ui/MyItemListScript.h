#pragma once
// The pop-up list of owned items below the play panel ("a_r/u_myitem/u_myitemlist"): label i,
// the child "t_i_<i>", shows how many of item i the player owns. The game manager opens and
// closes it (OnMyItemWindow) and asks it to refresh (pending bit 0x10). Its buttons belong to
// the game scene.
//
// Main thread only. The labels are found before the list's first frame (or at its first
// refresh, whichever comes first); the list starts closed.
#include <array>
#include <string_view>

#include "definitions/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class MyItemListScript : public engine::ComponentT<MyItemListScript, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "MyItemListScript";
    static constexpr int kItems = ToInt(eGameItem::Max);

    bool m_bOpen = false;
    std::array<engine::Handle<engine::GameObject>, kItems> m_itemnumlist;

    void Start() override;

    // Opens (refreshed) when closed, closes when open; the new open state.
    bool ToggleWindow();
    void ReFresh();
    void ChangeStatus();

private:
    void BindLabels();
    void Refresh();

    bool m_bBound = false;
};
