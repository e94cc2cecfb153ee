#pragma once
// The title's question whether the player would review the game: message ("msg_text"), OK
// ("msg_c_1", bound to the title scene's OnGotoReview) and Cancel ("msg_c_2"), over a
// background that swallows touches. Cancel and the back key store "weiv" = 1 so the player
// is not asked again. While shown it holds the back key.
//
// Scene field: "showpos" (where the page stands; it moves there when the scene starts and
// is hidden). Main thread only.
#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"

class ReviewWindow : public engine::ComponentT<ReviewWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "ReviewWindow";

    glm::vec3 showpos{0.0f};

    ReviewWindow();
    ReviewWindow(const ReviewWindow& other);

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    void ShowPage();
    void HidePage();
    void OnButtonCancel();
    void OnButtonBatang() {}
    void OnEscFunc() { OnButtonCancel(); }

    bool IsShown() const;

private:
    void bindMethods();

    bool m_bShown = false;
    bool m_bCaptions = false;
};
