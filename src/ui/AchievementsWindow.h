#pragma once
// The title's achievements screen for a game service without one of its own: the seven
// achievements with their progress, and the best score the ranking holds (texts: TitleTexts).
// Children: "title", "row1" ... "row7", "best", "close" (bound to
// OnButtonClose). Shown: active, holding the back key (which closes it); hidden: inactive.
// Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class AchievementsWindow : public engine::ComponentT<AchievementsWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "AchievementsWindow";
    static constexpr int kAchievements = 7;

    AchievementsWindow();
    AchievementsWindow(const AchievementsWindow& other);

    void Start() override;

    // ranking: the best score leads (the ranking button); otherwise the achievements do.
    void ShowPage(bool ranking);
    void HidePage();
    void OnButtonClose();
    void OnButtonBatang() {}
    void OnEscFunc() { OnButtonClose(); }

    bool IsShown() const;

private:
    void bindMethods();
    void refresh(bool ranking);

    bool m_bShown = false;
};
