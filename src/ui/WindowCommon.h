#pragma once
// Small steps every message window shares: button captions from the string table, the touch
// click, the shown and hidden places, and the back-key chain. Main thread only.
#include <string>

#include "definitions/StrIndex.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

namespace window_common {

// Russian captions are longer: buttons and windows draw them smaller.
inline constexpr float kRussianCaptionScale = 0.666f;

// The string-table line; empty without global data.
const std::string& Text(eStrIndex index);
// The caption of the button on obj (its label, or a label below it), shrunk in Russian.
void SetButtonCaption(engine::GameObject* button, eStrIndex index);
// In Russian: a caption with a box may shrink down to kRussianCaptionScale to fit it, so it
// keeps the largest size that fits; one without a box is drawn at that scale. Elsewhere: none.
void FitRussianCaption(engine::UILabel* label);
void SetLabelText(engine::UILabel* label, const std::string& text);
void PlayTouch();
// The window's local position with y (and x) replaced, z kept.
void SetLocalY(engine::GameObject* obj, float y);
void SetLocalXY(engine::GameObject* obj, float x, float y);
// The window takes the back key without reset; hiding gives it back to the previous holder.
void TakeBackKey(engine::GameObject* window);
void ReturnBackKey();
// Runs method on target's scripts when target still exists.
void Answer(engine::GameObject* target, const std::string& method);

}  // namespace window_common
