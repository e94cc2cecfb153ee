#pragma once
// The tutorial's talk box ("talkbox" of the tutorial panel): one talk line in its "text" label
// and the Next button ("button", bound in the scene to SceneTutorial's OnButtonNext).
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace engine {
class UILabel;
class UIButton;
}  // namespace engine

class TutorialWindow : public engine::ComponentT<TutorialWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TutorialWindow";

    std::vector<std::string> m_strlist;
    engine::Handle<engine::UILabel> m_text;
    engine::Handle<engine::UIButton> m_button;

    TutorialWindow();
    TutorialWindow(const TutorialWindow& other);

    void Start() override;
    // The label shows talk line tutorialIndex.
    void SetText(int tutorialIndex);
    std::string getString(int index) const;
    const std::string& TextName() const { return m_textName; }

private:
    void load();

    bool m_bLoaded = false;
    std::string m_textName;
};
