#pragma once
// Steps the title's notice windows share: their labels by child name, and the show and close
// of a notice that comes in with its panel's show transition. A notice's close button
// ("msg_ok") is active only while the notice is up, so a dismissed notice never swallows a
// touch meant for the title behind it. Main thread only.
#include <string>

#include "definitions/StrIndex.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

namespace notice_common {

// The label on the child `name` (searched in the whole subtree, inactive ones included).
engine::UILabel* Label(engine::GameObject* root, const char* name);
void SetText(engine::GameObject* root, const char* name, const std::string& text);
// "Crystal +" followed by " 1", and the like.
std::string WithCount(eStrIndex index, int count);

// Plays the panel's show transition and brings up the close button.
void ShowNotice(engine::GameObject* window);
// Takes the close button away and plays the dismiss transition.
void CloseNotice(engine::GameObject* window);
void HideCloseButton(engine::GameObject* window);
// Whether the notice is up (shown or coming in).
bool IsNoticeUp(engine::GameObject* window);

}  // namespace notice_common
