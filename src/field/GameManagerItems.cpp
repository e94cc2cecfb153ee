// What each item does when it is used, and how the timed ones end.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "definitions/GlobalData.h"
#include "definitions/WellRandom.h"
#include "field/BottomScript.h"
#include "field/GameManager.h"
#include "field/SideController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "profile/UserInfo.h"
#include "ui/ItemIconScript.h"
#include "ui/MyItemListScript.h"

using engine::GameObject;

namespace {

constexpr int kSideUpEffect = 102;

// The four 60-second icons of the play panel, also held by the pop-up controller; found by
// path so the tutorial field, which has no pop-ups, starts them too.
ItemIconScript* TimedItemIcon(eGameItem item) {
    std::string_view path;
    switch (item) {
        case eGameItem::MultiShot:
            path = "/UICamera/PanelManager/PlayPanel/h_i_ms";
            break;
        case eGameItem::DoubleCoin:
            path = "/UICamera/PanelManager/PlayPanel/h_i_dc";
            break;
        case eGameItem::Unlimited:
            path = "/UICamera/PanelManager/PlayPanel/h_i_un";
            break;
        case eGameItem::DoubleShot:
            path = "/UICamera/PanelManager/PlayPanel/h_i_ds";
            break;
        // Items without a timer have no icon and give none.
        default:
            return nullptr;
    }
    GameObject* obj = engine::SceneManager::Get().ActiveScene().FindByPath(path, true);
    ItemIconScript* icon = obj ? obj->GetComponent<ItemIconScript>() : nullptr;
    if (icon) {
        // The icon learns its item before it is handed out, so StartIcon starts it with the right
        // one.
        icon->SetItem(item);
    }
    return icon;
}

void StartIcon(eGameItem item) {
    if (ItemIconScript* icon = TimedItemIcon(item)) {
        icon->GoStart();
    }
}

// Returns a reference, so the fallback is static: it must outlive the call when there is no
// GlobalData.
const std::string& Text(int index) {
    static const std::string none;
    GlobalData* g = GlobalData::Manager;
    return g ? g->GetString(index) : none;
}

// The string table writes the item's place as "{0}".
std::string Format(const std::string& pattern, const std::string& arg) {
    // Works on a copy and replaces the first marker only; 3 is the length of "{0}". The pattern
    // "{0} used" with "Ice" gives "Ice used", and a pattern without a marker comes back unchanged.
    std::string out = pattern;
    const size_t at = out.find("{0}");
    if (at != std::string::npos) {
        out.replace(at, 3, arg);
    }
    return out;
}

void ShowItemMessage(GameManager& gm, const std::string& text) {
    gm.ShowMessage(text);
}

}  // namespace

// Applies the effect, then falls through to a shared end that refreshes the item list, shows the
// line and plays the sound. The itemuse argument chooses only the wording of that line, never the
// effect. The timed items set a flag here that stays up until ItemTimeEnd takes it down.
void GameManager::UseGameItem(eGameItem gameitem, bool itemuse) {
    switch (gameitem) {
        case eGameItem::Ice:
            if (m_bottomctrl) {
                m_bottomctrl->MakeIce();
            }
            break;
        case eGameItem::Wall:
            // The two side-wall effects (102).
            if (m_sidectrl && m_sidectrl->WallAni(true)) {
                CreateEffect(kSideUpEffect);
            }
            break;
        case eGameItem::Unlimited:
            m_bUnlimited = true;
            StartIcon(gameitem);
            // Only the display is hidden. The shot count is left alone here, and ItemTimeEnd uses
            // it to bring the right number of hearts back.
            for (GameObject* heart : m_heartarray) {
                if (heart) {
                    heart->SetActive(false);
                }
            }
            break;
        case eGameItem::MultiShot:
            m_bMultiShot = true;
            StartIcon(gameitem);
            break;
        case eGameItem::DoubleShot:
            m_bDoubleShot = true;
            StartIcon(gameitem);
            break;
        case eGameItem::DoubleCoin:
            m_bDoubleCoin = true;
            StartIcon(gameitem);
            break;
        case eGameItem::Lucky:
            // Done before the boss check, so the item has its effect in both cases and only the
            // message differs.
            addJackPotPoint(true);
            if (m_bBossMode) {
                // The jackpot waits for the boss time to end.
                ShowItemMessage(*this, Text(ToInt(eStrIndex::MsgBeginAfterBossEvent)));
                // This branch returns before the shared end, so it has to raise the list refresh
                // and play the sound itself.
                SetUIIndicator(kUIItemList);
                PlaySound("useitem");
                return;
            }
            break;
        case eGameItem::RandomItem: {
            // The floor of 1 keeps the bound for the random draw positive when the profile holds
            // 0; without a profile it is 1 as well.
            const int kinds = m_spUserInfo ? m_spUserInfo->CanMonsterLevel : 1;
            figureDrop(WellRandom::Range(std::max(1, kinds)), false);
            break;
        }
        default:
            std::fprintf(stderr, "GameManager: item %d does nothing\n", ToInt(gameitem));
            // Leaves before the shared end, so an unhandled item gives no message, no sound and no
            // list refresh.
            return;
    }
    SetUIIndicator(kUIItemList);
    const eStrIndex line = itemuse ? eStrIndex::ItemUsed : eStrIndex::ItemInvoke;
    ShowItemMessage(*this,
                    Format(Text(ToInt(line)), Text(ToInt(eStrIndex::ItemIce) + ToInt(gameitem))));
    PlaySound("useitem");
}

// Undoes what UseGameItem switched on, with no message or sound. Lucky and RandomItem act at once
// and leave nothing to undo, so they end in the default branch.
void GameManager::ItemTimeEnd(eGameItem gameitem) {
    switch (gameitem) {
        case eGameItem::Ice:
            if (m_bottomctrl) {
                m_bottomctrl->MakeDef();
            }
            break;
        case eGameItem::Wall:
            if (m_sidectrl) {
                m_sidectrl->WallAni(false);
            }
            break;
        case eGameItem::Unlimited:
            m_bUnlimited = false;
            // In the other statuses the flag still falls, but the hearts are not shown from here.
            if (m_status == eGameManagerStatus::GamePlay) {
                // Shows as many hearts as there are shots left, from the first one up: a count of
                // 3 lights 0, 1 and 2. The second bound keeps the index inside the five-element
                // array whatever the count is.
                for (int i = 0; i < m_shotcoin_cannum && i < shotcoin_max; ++i) {
                    if (GameObject* heart = m_heartarray[static_cast<size_t>(i)]) {
                        heart->SetActive(true);
                    }
                }
            }
            break;
        case eGameItem::MultiShot:
            m_bMultiShot = false;
            break;
        case eGameItem::DoubleShot:
            m_bDoubleShot = false;
            break;
        case eGameItem::DoubleCoin:
            m_bDoubleCoin = false;
            break;
        default:
            break;
    }
}

// The window opens and closes only in normal play; during a jackpot or the tutorial the call does
// nothing.
void GameManager::OnMyItemWindow() {
    if (m_status == eGameManagerStatus::GamePlay && m_myitemlistscript) {
        m_myitemlistscript->ToggleWindow();
    }
}
