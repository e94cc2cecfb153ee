#pragma once
// The game scene's menu ("/UICamera/PanelManager/MenuPanel") with three tabs: the main tab
// ("tab1": collection, help, return, go to title, music / effects / quality toggles), the
// collection ("tab2": ten figure buttons with their counts, and the viewer "FigureViewer") and
// the help pages ("tab3"). A selected tab stands at (0, 0, 0), a hidden one at m_hidepos. Open,
// the menu stops game time (restoring the saved scale on close) and holds the back key;
// closing it applies a quality change to the flowers and clouds.
//
// Main thread only. The button methods, "OnEscFunc" and "TransitionCompleteCloseMenu" are
// reached by name; the game scene opens it (OpenMenu(0)).
#include <array>
#include <glm/vec3.hpp>
#include <string_view>
#include <utility>

#include "definitions/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {
class UIPanel;
}

class FigureWindow;

class MenuScript : public engine::ComponentT<MenuScript, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "MenuScript";
    static constexpr int kFigures = ToInt(eMonsterIndex::Max);
    static constexpr float kShuffleMinX = -16.0f;
    static constexpr float kShuffleMaxX = 16.0f;
    static constexpr float kShuffleMinY = -27.0f;
    static constexpr float kShuffleMaxY = 23.0f;
    static constexpr float kShuffleSpacing = 10.0f;
    static constexpr int kNarrowScreen = 480;
    static constexpr int kHelpPages = 3;

    engine::Handle<engine::UIPanel> m_Panel;
    int m_tabindex = -1;
    bool m_bOpen = false;
    engine::Handle<engine::GameObject> m_tab1;
    engine::Handle<engine::GameObject> m_tab2;
    engine::Handle<engine::GameObject> m_tab3;
    std::array<engine::Handle<engine::GameObject>, kFigures> m_figlist;
    glm::vec3 m_hidepos{0.0f};
    engine::Handle<FigureWindow> m_figureWindow;
    float m_saveTimeScale = 1.0f;
    GameQuality m_saveProgramQuality = GameQuality::Low;

    MenuScript();
    MenuScript(const MenuScript& other);

    void Awake() override;
    void Start() override;

    void OpenMenu(int tabindex);
    bool CloseMenu(bool bSound);
    void TransitionCompleteCloseMenu(engine::GameObject* panel);
    void OnEscFunc();

    void ButtonCollections();
    void ButtonHelp();
    void ButtonReturn();
    void ButtonQuit();
    void ButtonReset() {}
    void toggleBGM();
    void toggleSound();
    void toggleTips();
    void collectionsClose();
    void helpClose();
    void figureWindowClose();
    // The help tab's "Next": the following page, after the last the first again.
    void helpNext();
    void figureMon(int monindex);
    // The background that swallows touches beside the menu.
    void OnMenuBack() {}

    // Places the figure buttons at random, never two closer than kShuffleSpacing.
    void ShuffleFigureButtons();
    int HelpPage() const { return m_helpPage; }

private:
    template <int K>
    void figureMonK() {
        figureMon(K);
    }
    template <int... K>
    void bindFigures(std::integer_sequence<int, K...>);
    void bindMethods();
    void SetTexts();
    void ShowCollection();
    void ShowMainTab();
    void ShowHelpPage(int page);
    void MoveTab(int tabindex, bool show);
    bool ViewerOpen() const;

    int m_helpPage = 0;
    bool m_bTexts = false;
};
