/*
 * Runs the pause menu: a main tab (0), the figure collection (1) and the help pages (2), with a
 * viewer for single figures. OpenMenu stops game time, saves the state to go back to and moves the
 * wanted tab to the centre; CloseMenu restores that state and lets the panel leave before the
 * object is switched off. Tabs are not switched on and off but moved between the centre and
 * m_hidepos. m_bOpen and m_tabindex carry the state between the button methods, which are reached
 * by their bound names.
 */
#include "ui/MenuScript.h"

#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>
#include <string>

#include "definitions/EnumValue.h"
#include "definitions/GameDefine.h"
#include "definitions/GameUtility.h"
#include "definitions/GlobalData.h"
#include "definitions/ScreenInfo.h"
#include "platform/anim/Animation.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIToggle.h"
#include "profile/UserInfo.h"
#include "scenes/SceneGameWithPuzzle.h"
#include "ui/FigureIcon.h"
#include "ui/FigureWindow.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(MenuScript);

namespace wc = window_common;

namespace {

constexpr glm::vec3 kShownPos{0.0f};
// A drawn point too close to every spot left: give up rather than loop for ever.
constexpr int kMaxDraws = 100000;

// Passes a null root on as null, so lookups can be chained without testing each step.
engine::GameObject* Below(engine::GameObject* root, std::string_view name) {
    return root ? GameUtility::FindChildObject(root, name, true) : nullptr;
}

// The label may sit on a child of the named object, inactive ones included.
engine::UILabel* LabelOf(engine::GameObject* root, std::string_view name) {
    engine::GameObject* obj = Below(root, name);
    return obj ? obj->GetComponentInChildren<engine::UILabel>(true) : nullptr;
}

void SetLabel(engine::GameObject* root, std::string_view name, eStrIndex index) {
    if (engine::UILabel* label = LabelOf(root, name)) {
        label->SetText(wc::Text(index));
    }
}

eStrIndex Line(int n) {
    return static_cast<eStrIndex>(n);
}

engine::UIToggle* ToggleOf(engine::GameObject* root, std::string_view name) {
    engine::GameObject* obj = Below(root, name);
    return obj ? obj->GetComponent<engine::UIToggle>() : nullptr;
}

// State 0 shows "on".
void ShowOption(engine::UIToggle* toggle, bool on) {
    if (toggle) {
        toggle->SetState(on ? 0 : 1);
    }
}

// Does nothing when the scene lacks the object or its animation, so the menu also works in scenes
// without that scenery.
void PlayOrStop(std::string_view path, bool play) {
    engine::GameObject* obj = engine::SceneManager::Get().Find(path);
    auto* anim = obj ? obj->GetComponent<engine::Animation>() : nullptr;
    if (!anim) {
        return;
    }
    if (play) {
        anim->Play();
    } else {
        anim->Stop();
    }
}

}  // namespace

MenuScript::MenuScript() {
    bindMethods();
}

// Takes over none of this class's own fields: the handles point into the other menu's children,
// and Awake finds this one's.
MenuScript::MenuScript(const MenuScript& other) : ComponentT(other) {
    bindMethods();
}

// Binds one name per figure, counting from 1 while the index counts from 0: K = 0 binds
// "figureMon1" to figureMonK<0>.
template <int... K>
void MenuScript::bindFigures(std::integer_sequence<int, K...>) {
    (BindMethod("figureMon" + std::to_string(K + 1), &MenuScript::figureMonK<K>), ...);
}

void MenuScript::bindMethods() {
    BindMethod("OnEscFunc", &MenuScript::OnEscFunc);
    BindMethod("TransitionCompleteCloseMenu", &MenuScript::TransitionCompleteCloseMenu);
    BindMethod("ButtonCollections", &MenuScript::ButtonCollections);
    BindMethod("ButtonHelp", &MenuScript::ButtonHelp);
    BindMethod("ButtonReturn", &MenuScript::ButtonReturn);
    BindMethod("ButtonQuit", &MenuScript::ButtonQuit);
    BindMethod("ButtonReset", &MenuScript::ButtonReset);
    BindMethod("toggleBGM", &MenuScript::toggleBGM);
    BindMethod("toggleSound", &MenuScript::toggleSound);
    BindMethod("toggleTips", &MenuScript::toggleTips);
    BindMethod("collectionsClose", &MenuScript::collectionsClose);
    BindMethod("helpClose", &MenuScript::helpClose);
    BindMethod("figureWindowClose", &MenuScript::figureWindowClose);
    BindMethod("helpNext", &MenuScript::helpNext);
    BindMethod("OnMenuBack", &MenuScript::OnMenuBack);
    bindFigures(std::make_integer_sequence<int, kFigures>{});
}

void MenuScript::Awake() {
    engine::GameObject* self = GetGameObject();
    m_Panel = self->GetComponent<engine::UIPanel>();
    m_tab1 = Below(self, "tab1");
    m_tab2 = Below(self, "tab2");
    m_tab3 = Below(self, "tab3");
    if (engine::GameObject* viewer = Below(self, "FigureViewer")) {
        m_figureWindow = viewer->GetComponent<FigureWindow>();
    }
    // The place where the scene keeps the second tab serves as the hiding place of all three, so
    // it must be read before MoveTab first moves that tab.
    if (engine::GameObject* tab2 = m_tab2.Get()) {
        m_hidepos = tab2->GetTransform().LocalPosition();
    }
    for (int i = 0; i < kFigures; ++i) {
        // A button that is not found leaves an empty handle, which the loops over m_figlist skip.
        m_figlist[static_cast<size_t>(i)] = Below(m_tab2.Get(), "figlist" + std::to_string(i));
    }
    if (!m_Panel.Get() || !m_tab1.Get() || !m_tab2.Get() || !m_tab3.Get() ||
        !m_figureWindow.Get()) {
        std::fprintf(stderr,
                     "MenuScript: the menu lacks its panel, a tab or \"FigureViewer\"; parts "
                     "of it will not show\n");
    }
    // At middle quality the buttons are scattered once, here; at high quality ShowCollection
    // scatters them at each showing.
    if (GameDefine::rtProgramQuality == GameQuality::Middle) {
        ShuffleFigureButtons();
    }
}

void MenuScript::Start() {
    if (!m_bTexts) {
        SetTexts();
    }
    // Opened before its first frame: stays open.
    if (!m_bOpen) {
        GetGameObject()->SetActive(false);
    }
}

// Called by Start or by the first OpenMenu, whichever comes first; m_bTexts keeps the other from
// repeating it.
void MenuScript::SetTexts() {
    m_bTexts = true;
    engine::GameObject* tab1 = m_tab1.Get();
    wc::SetButtonCaption(Below(tab1, "menu_1"), eStrIndex::ButtonCollections);
    wc::SetButtonCaption(Below(tab1, "menu_2"), eStrIndex::ButtonHelp);
    wc::SetButtonCaption(Below(tab1, "menu_3"), eStrIndex::ButtonReturn);
    wc::SetButtonCaption(Below(tab1, "menu_4"), eStrIndex::ButtonGotoTitle);
    wc::SetButtonCaption(Below(tab1, "menu_5"), eStrIndex::ButtonReset);
    if (engine::GameObject* tab2 = m_tab2.Get()) {
        if (engine::UILabel* title = LabelOf(tab2, "title")) {
            title->SetText(wc::Text(eStrIndex::ButtonCollections));
        }
    }
    engine::GameObject* help = Below(m_tab3.Get(), "helplist");
    if (!help) {
        return;
    }
    SetLabel(help, "help_1", eStrIndex::HelpMagicCoinTitle);
    SetLabel(help, "help_2", eStrIndex::HelpItemTitle);
    SetLabel(help, "help_3", eStrIndex::HelpPuzzleTitle);
    // Names and explanations alternate in the text table, hence the step of two: i = 3 puts
    // SilverCoin + 4 on "help_13" and SilverExplain + 4 on "help_13_1".
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "help_1" + std::to_string(i);
        SetLabel(help, name, Line(ToInt(eStrIndex::SilverCoin) + 2 * (i - 1)));
        SetLabel(help, name + "_1", Line(ToInt(eStrIndex::SilverExplain) + 2 * (i - 1)));
    }
    // The item names follow one another from ItemIce, but the explanations are picked one by one;
    // this table must stay in the order of the names.
    static constexpr eStrIndex kItemExplain[8] = {
        eStrIndex::IceExplain,        eStrIndex::WallExplain,       eStrIndex::UnlimitedExplain,
        eStrIndex::MultiShotExplain,  eStrIndex::DoubleShotExplain, eStrIndex::LuckyExplain,
        eStrIndex::RandomItemExplain, eStrIndex::DoubleCoinExplain};
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "help_2" + std::to_string(i);
        SetLabel(help, name, Line(ToInt(eStrIndex::ItemIce) + i - 1));
        SetLabel(help, name + "_1", kItemExplain[i - 1]);
    }
    SetLabel(help, "help_30", eStrIndex::PuzzleExplain);
    // Line j takes the text j places after PuzzleExplain, which itself stands on "help_30".
    for (int j = 1; j <= 8; ++j) {
        SetLabel(help, "help_3" + std::to_string(j), Line(ToInt(eStrIndex::PuzzleExplain) + j));
    }
    wc::SetButtonCaption(Below(m_tab3.Get(), "help_next"), eStrIndex::Next);
}

// Places the buttons one after another, drawing points until one is clear of those already placed.
// Buttons later in the list are not looked at, since they are still to be moved. If no draw fits,
// the last point is used, so the loop ends even when the area is too crowded.
void MenuScript::ShuffleFigureButtons() {
    for (int i = 0; i < kFigures; ++i) {
        engine::GameObject* button = m_figlist[static_cast<size_t>(i)].Get();
        if (!button) {
            continue;
        }
        glm::vec3 p(0.0f);
        for (int draw = 0; draw < kMaxDraws; ++draw) {
            p = glm::vec3(engine::Random::Range(kShuffleMinX, kShuffleMaxX),
                          engine::Random::Range(kShuffleMinY, kShuffleMaxY), 0.0f);
            bool clear = true;
            for (int k = 0; k < i && clear; ++k) {
                if (engine::GameObject* other = m_figlist[static_cast<size_t>(k)].Get()) {
                    // Ten apart along x or y, not just in a straight line: two square
                    // buttons ten apart on a diagonal would still overlap.
                    const glm::vec3 d = glm::abs(p - other->GetTransform().LocalPosition());
                    // The larger of the two distances decides. With a spacing of 10, a gap of (12,
                    // 3) is clear, while (8, 8) is not, although the straight distance is about
                    // 11.3.
                    clear = std::max(d.x, d.y) >= kShuffleSpacing;
                }
            }
            if (clear) {
                break;
            }
        }
        button->GetTransform().SetLocalPosition(p);
    }
}

// An index outside 0 to 2, such as the -1 of a closed menu, moves nothing.
void MenuScript::MoveTab(int tabindex, bool show) {
    engine::GameObject* tab = tabindex == 0   ? m_tab1.Get()
                              : tabindex == 1 ? m_tab2.Get()
                              : tabindex == 2 ? m_tab3.Get()
                                              : nullptr;
    if (tab) {
        tab->GetTransform().SetLocalPosition(show ? kShownPos : m_hidepos);
    }
}

// Opens the menu at a tab, or changes the tab of an open menu. Asking for the tab already shown
// plays the touch sound and changes nothing else.
void MenuScript::OpenMenu(int tabindex) {
    if (tabindex < 0 || tabindex > 2) {
        std::fprintf(stderr, "MenuScript: no tab %d\n", tabindex);
        return;
    }
    wc::PlayTouch();
    const bool wasOpen = m_bOpen;
    if (wasOpen) {
        if (tabindex == m_tabindex) {
            return;
        }
        MoveTab(m_tabindex, false);
    } else {
        // Saved on a real opening and not on a tab change: by then the scale is 0, and saving that
        // would leave the game standing still after the menu closes.
        m_saveTimeScale = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0.0f);
        // A menu that starts closed in the scene wakes here; its texts cannot wait for Start.
        GetGameObject()->SetActive(true);
        if (!m_bTexts) {
            SetTexts();
        }
        // Paired with RestoreQuitObject in CloseMenu; a tab change must not repeat it.
        GlobalData::GetManager()->SetQuitObject(GetGameObject(), false);
        // The options can change the quality while the menu is open; CloseMenu compares with this
        // value to see whether the scenery must follow.
        m_saveProgramQuality = GameDefine::rtProgramQuality;
    }
    m_tabindex = tabindex;
    if (tabindex == 2) {
        // Help starts at its first page each time, whatever page was left open before.
        ShowHelpPage(0);
        MoveTab(2, true);
    } else if (tabindex == 1) {
        ShowCollection();
    } else {
        ShowMainTab();
    }
    if (!wasOpen) {
        if (engine::UIPanel* panel = m_Panel.Get()) {
            panel->Show();
        }
        m_bOpen = true;
    }
}

void MenuScript::ShowCollection() {
    if (GameDefine::rtProgramQuality == GameQuality::High) {
        ShuffleFigureButtons();
    }
    const UserInfo* user = UserInfo::Manager;
    for (int i = 0; i < kFigures; ++i) {
        engine::GameObject* button = m_figlist[static_cast<size_t>(i)].Get();
        if (!button) {
            continue;
        }
        const int n = user ? user->GetMonCount(i, 2) : 0;
        // A figure is shown when its index is below the player's level limit or at least one is
        // owned. With CanMonsterLevel 5, figure 2 with none shows "0", figure 7 with two shows
        // "2", and figure 7 with none gets the locked picture and an empty label.
        const bool known = user && (i < user->CanMonsterLevel || n >= 1);
        if (engine::UILabel* label = button->GetComponentInChildren<engine::UILabel>(true)) {
            label->SetText(known ? std::to_string(n) : std::string());
        }
        // The count's backing shows only with a count.
        if (engine::GameObject* tag = Below(button, "tag")) {
            tag->SetActive(known);
        }
        if (engine::GameObject* pic = Below(button, "pic")) {
            if (FigureIcon* icon = pic->GetComponent<FigureIcon>()) {
                icon->ChangePixel(known);
            }
        }
    }
    MoveTab(1, true);
}

void MenuScript::ShowMainTab() {
    MoveTab(0, true);
    engine::GameObject* tab1 = m_tab1.Get();
    // The toggles are set from the profile at each showing, so they match the stored options and
    // not their last look. Without a profile they stay as they are.
    if (const UserInfo* user = UserInfo::Manager) {
        ShowOption(ToggleOf(tab1, "opt_bgm"), user->bOnBGM);
        ShowOption(ToggleOf(tab1, "opt_eff"), user->bOnSound);
        ShowOption(ToggleOf(tab1, "opt_hq"), user->bHQ);
    }
    if (engine::GameObject* reset = Below(tab1, "menu_5")) {
        reset->SetActive(false);
    }
}

// Switches on the one page asked for and the others off; page 0 is the object "page1".
void MenuScript::ShowHelpPage(int page) {
    m_helpPage = page;
    engine::GameObject* help = Below(m_tab3.Get(), "helplist");
    for (int p = 0; p < kHelpPages; ++p) {
        if (engine::GameObject* obj = Below(help, "page" + std::to_string(p + 1))) {
            obj->SetActive(p == page);
        }
    }
}

// Returns whether an open menu was closed. The touch sound comes before that test, so it plays for
// a closed menu too.
bool MenuScript::CloseMenu(bool bSound) {
    if (bSound) {
        wc::PlayTouch();
    }
    if (!m_bOpen) {
        return false;
    }
    // Cleared first, so a second call during the panel's way out returns false and does not
    // restore the time scale or the quit object twice.
    m_bOpen = false;
    engine::Time::SetTimeScale(m_saveTimeScale);
    m_tabindex = -1;
    if (engine::UIPanel* panel = m_Panel.Get()) {
        // The object must stay active until the panel has left, so switching it off is the
        // callback's work. It is registered before Dismiss so that a transition that ends at once
        // is not missed.
        panel->OnNextTransitionDone(GetGameObject(), "TransitionCompleteCloseMenu");
        panel->Dismiss();
    } else {
        GetGameObject()->SetActive(false);
    }
    GlobalData::GetManager()->RestoreQuitObject();
    // Brings the scenery in line with the new quality: the flowers move and the clouds show at
    // high quality alone. An unchanged quality leaves the scene untouched.
    if (GameDefine::rtProgramQuality != m_saveProgramQuality) {
        const bool high = GameDefine::rtProgramQuality == GameQuality::High;
        PlayOrStop("/house/flower1", high);
        PlayOrStop("/house/flower2", high);
        if (engine::GameObject* clouds = engine::SceneManager::Get().Find("/cloudgroup")) {
            GameUtility::SetOnlyChildActive(clouds, high);
        }
    }
    return true;
}

void MenuScript::TransitionCompleteCloseMenu(engine::GameObject* /*panel*/) {
    GetGameObject()->SetActive(false);
}

bool MenuScript::ViewerOpen() const {
    const FigureWindow* viewer = m_figureWindow.Get();
    return viewer && viewer->GetGameObject()->ActiveSelf();
}

// Goes back by one layer: an open viewer returns to the collection, while help, the collection and
// the main tab close the menu. The viewer has to be tested before the plain collection, because
// m_tabindex is 1 for both.
void MenuScript::OnEscFunc() {
    if (m_tabindex == 2) {
        helpClose();
    } else if (m_tabindex == 1 && ViewerOpen()) {
        figureWindowClose();
    } else if (m_tabindex == 1) {
        collectionsClose();
    } else {
        CloseMenu(true);
    }
}

void MenuScript::ButtonCollections() {
    OpenMenu(1);
}

void MenuScript::ButtonHelp() {
    OpenMenu(2);
}

void MenuScript::ButtonReturn() {
    CloseMenu(true);
}

// The menu closes first, so the scene gets the call with its time scale and quit object restored.
// The close is silent here.
void MenuScript::ButtonQuit() {
    CloseMenu(false);
    if (SceneGameWithPuzzle* scene = SceneGameWithPuzzle::ms_pkInstance) {
        scene->OnMenuQuit();
    }
}

void MenuScript::toggleBGM() {
    wc::PlayTouch();
    if (UserInfo* user = UserInfo::Manager) {
        // The profile flips the option; the toggle is then set from the stored value, so the two
        // cannot drift apart.
        user->SetToggleOption(0);
        ShowOption(ToggleOf(m_tab1.Get(), "opt_bgm"), user->bOnBGM);
    }
}

void MenuScript::toggleSound() {
    wc::PlayTouch();
    if (UserInfo* user = UserInfo::Manager) {
        user->SetToggleOption(1);
        ShowOption(ToggleOf(m_tab1.Get(), "opt_eff"), user->bOnSound);
    }
}

void MenuScript::toggleTips() {
    UserInfo* user = UserInfo::Manager;
    if (!user) {
        return;
    }
    // On a narrow screen high quality cannot be switched on, but a profile that has it on may
    // still switch it off.
    if (ScreenInfo::Width() <= kNarrowScreen && !user->bHQ) {
        // The toggle flipped itself on the click: show the option as it stays.
        ShowOption(ToggleOf(m_tab1.Get(), "opt_hq"), false);
        return;
    }
    wc::PlayTouch();
    user->SetToggleOption(2);
    ShowOption(ToggleOf(m_tab1.Get(), "opt_hq"), user->bHQ);
}

void MenuScript::collectionsClose() {
    // CloseMenu moves no tab, and OpenMenu puts the previous one away just when the menu is
    // already open. Left at the centre, the collection would still be there when another tab is
    // opened next.
    MoveTab(1, false);
    CloseMenu(true);
}

void MenuScript::helpClose() {
    MoveTab(2, false);
    CloseMenu(true);
}

// Leaves the menu open, with game time still stopped, and brings back the collection that
// figureMon moved away.
void MenuScript::figureWindowClose() {
    if (FigureWindow* viewer = m_figureWindow.Get()) {
        viewer->CloseWindow();
    }
    MoveTab(1, true);
}

void MenuScript::helpNext() {
    wc::PlayTouch();
    // The remainder leads from the last page back to page 0.
    ShowHelpPage((m_helpPage + 1) % kHelpPages);
}

// The shared target of the figure buttons, with an index from 0. A figure the profile does not
// allow to be viewed gives no reaction, not even a sound.
void MenuScript::figureMon(int monindex) {
    const UserInfo* user = UserInfo::Manager;
    if (!user || !user->IsCanFigureView(monindex)) {
        return;
    }
    // The collection makes room for the viewer while m_tabindex stays 1, which is how OnEscFunc
    // knows to close the viewer first.
    MoveTab(1, false);
    if (FigureWindow* viewer = m_figureWindow.Get()) {
        viewer->OpenWindow(monindex);
    }
}
