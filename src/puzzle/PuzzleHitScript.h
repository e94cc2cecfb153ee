#pragma once
// The play panel's result line of the jewel puzzle: names what the matched groups of one board
// pay, joined by ", " in the order found, and goes away 1.5 s (game time) after it has
// finished appearing. Results that arrive while it is shown are appended and do not move the
// dismissal. Its object carries the panel; the text is the label of its child "msg".
//
// Main thread only. The panel's completion callbacks reach it only while it lives (the panel
// is on its own object).
#include <limits>
#include <string_view>

#include "definitions/StrIndex.h"
#include "platform/core/Behaviour.h"

namespace engine {
class UILabel;
class UIPanel;
}  // namespace engine

class PuzzleHitScript : public engine::ComponentT<PuzzleHitScript, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "PuzzleHitScript";
    static constexpr float showtime = 1.5f;
    static constexpr float never = std::numeric_limits<float>::max();

    engine::UIPanel* m_panel = nullptr;
    engine::UILabel* m_msg = nullptr;
    bool m_bShow = false;
    float m_fEndTime = never;

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddHit(int jewelidx, int jewelcount);
    void TransitionCompleteStart();
    void TransitionCompleteEnd();

    // The label of a group of kind jewelidx that is jewelcount jewels above the smallest.
    static eStrIndex LabelOf(int jewelidx, int jewelcount);
};
