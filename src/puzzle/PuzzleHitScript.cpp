/*
 * Shows the names of what matched groups pay in a panel that dismisses itself. The first AddHit
 * activates the object and shows the panel, and the display time starts only when the panel
 * reports that it has appeared. Update dismisses the panel after that time, and the object is
 * deactivated when the dismissal completes. m_bShow and m_fEndTime carry the state between these
 * steps; without a panel the completion steps are called directly.
 */
#include "puzzle/PuzzleHitScript.h"

#include <array>
#include <cstdio>

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "definitions/JewelDefine.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"

ENGINE_REGISTER_COMPONENT(PuzzleHitScript);

namespace {

struct Labels {
    eStrIndex coin;
    eStrIndex item;
};

// By jewel kind: the special coin of a group of three to five, the item of six or more.
constexpr std::array<Labels, JewelDefine::DEF_JEWEL_MAX> kLabels = {{
    {eStrIndex::ShowerCoin, eStrIndex::ItemLucky},
    {eStrIndex::WallCoin, eStrIndex::ItemWall},
    {eStrIndex::IceCoin, eStrIndex::ItemIce},
    {eStrIndex::FiveCoin, eStrIndex::ItemMultiShot},
    {eStrIndex::SilverCoin, eStrIndex::ItemDoubleShot},
    {eStrIndex::BigCoin, eStrIndex::ItemUnlimited},
    {eStrIndex::XPCoin, eStrIndex::ItemDoubleCoin},
    {eStrIndex::QCoin, eStrIndex::ItemRandomItem},
    {eStrIndex::XPCoin, eStrIndex::ItemDoubleCoin},
}};

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

}  // namespace

// Does not check jewelidx; AddHit rejects kinds outside the table before calling. Kind 0 gives
// ShowerCoin below the threshold and ItemLucky from it on.
eStrIndex PuzzleHitScript::LabelOf(int jewelidx, int jewelcount) {
    const Labels& l = kLabels[static_cast<size_t>(jewelidx)];
    return jewelcount < GameDefine::jewelchance_gameitem ? l.coin : l.item;
}

void PuzzleHitScript::Awake() {
    m_panel = GetGameObject()->GetComponent<engine::UIPanel>();
    engine::GameObject* msg = GetGameObject()->FindChild("msg");
    m_msg = msg ? msg->GetComponent<engine::UILabel>() : nullptr;
    if (!m_panel || !m_msg) {
        std::fprintf(stderr, "puzzle: %s needs a UIPanel and a label \"msg\"; results not shown\n",
                     GetGameObject()->Path().c_str());
    }
}

void PuzzleHitScript::Start() {
    // A result that arrived before the first frame keeps the line up.
    if (!m_bShow) {
        GetGameObject()->SetActive(false);
    }
}

void PuzzleHitScript::AddHit(int jewelidx, int jewelcount) {
    if (jewelidx < 0 || jewelidx >= JewelDefine::DEF_JEWEL_MAX) {
        return;
    }
    const std::string& label = GlobalData::GetManager()->GetString(LabelOf(jewelidx, jewelcount));
    if (m_bShow) {
        if (m_msg) {
            m_msg->SetText(m_msg->Text() + ", " + label);
        }
        return;
    }
    // Set before the object is activated, so that a first Start that follows sees the flag and
    // does not deactivate the object again.
    m_bShow = true;
    GetGameObject()->SetActive(true);
    if (m_panel) {
        m_panel->Show([this](engine::UIPanel&) { TransitionCompleteStart(); });
    } else {
        TransitionCompleteStart();
    }
    if (m_msg) {
        m_msg->SetText(label);
    }
}

void PuzzleHitScript::TransitionCompleteStart() {
    m_fEndTime = Now() + showtime;
}

void PuzzleHitScript::Update() {
    if (!m_bShow || Now() <= m_fEndTime) {
        return;
    }
    // With the end time back at never, the next showing cannot be dismissed before its own
    // TransitionCompleteStart has set a time.
    m_fEndTime = never;
    // Cleared before the dismissal begins, so a hit that arrives while the panel is leaving starts
    // a new showing and is not appended to the old text.
    m_bShow = false;
    if (m_panel) {
        m_panel->Dismiss([this](engine::UIPanel&) { TransitionCompleteEnd(); });
    } else {
        TransitionCompleteEnd();
    }
}

void PuzzleHitScript::TransitionCompleteEnd() {
    // A new hit during the dismissal has raised the flag again; the object must then stay active
    // for the new showing.
    if (!m_bShow) {
        GetGameObject()->SetActive(false);
    }
}
