#pragma once
// The page that thanks the player with one crystal on coming back from the store page. The
// title scene shows it (only after the player stayed away long enough); "msg_ok" closes it.
// Children: "title", "msg1". Hidden when the scene starts. Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class ReviewBonus : public engine::ComponentT<ReviewBonus, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "ReviewBonus";

    ReviewBonus();
    ReviewBonus(const ReviewBonus& other);

    void Start() override;

    void ShowPage();
    void OnButtonOK();

private:
    void bindMethods();

    bool m_bShown = false;
};
