// A label's fit rule: shrink to its box down to the least size, then wrap, then an ellipsis;
// measured here by the estimate (narrow characters half the size wide, one line one size high).
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UILabel.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TextFitTest : public EngineFixture {
protected:
    UILabel* Label(const std::string& text, glm::vec2 box, float minScale = 0.6f) {
        GameObject* obj = ActiveScene().CreateObject("label");
        auto* label = obj->AddComponent<UILabel>();
        label->SetCharacterSize(4.0f);
        label->SetMinScale(minScale);
        label->SetBox(box);
        label->SetText(text);
        return label;
    }
};

TEST_F(TextFitTest, ShrinkThenWrapThenEllipsis) {
    struct Case {
        const char* text;
        glm::vec2 box;
        float size;    // shown character size
        bool wrapped;  // wraps at the box width
        bool whole;    // no ellipsis
    };
    const Case cases[] = {
        {"OK", {10, 4}, 4.0f, false, true},                // 4 wide: as set
        {"Cancel", {10, 4}, 4.0f * 10 / 12, false, true},  // 12 wide: shrinks to fit
        {"Abbrechen jetzt", {10, 6}, 2.4f, true, true},    // too long at the least: wraps
        {"Abbrechen jetzt sofort bitte", {10, 2.5f}, 2.4f, true, false},  // one line: "..."
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UILabel* l = Label(c.text, c.box);
        EXPECT_NEAR(l->ShownCharacterSize(), c.size, 0.05f);
        EXPECT_EQ(l->ShownMaxWidth() > 0.0f, c.wrapped);
        EXPECT_EQ(l->FitsWhole(), c.whole);
        EXPECT_LE(l->ShownExtent().width, c.box.x * 1.001f);
        EXPECT_LE(l->ShownExtent().height, c.box.y * 1.001f);
        EXPECT_EQ(l->Text(), c.text);  // the content's text is kept
        if (!c.whole) {
            EXPECT_NE(l->ShownText().find("\u2026"), std::string::npos) << l->ShownText();
        }
    }
}

TEST_F(TextFitTest, WithoutABoxNothingChangesAndTheMeasureCanBeSwapped) {
    UILabel* l = Label("A rather long line of text", {0, 0});
    EXPECT_EQ(l->ShownText(), l->Text());
    EXPECT_FLOAT_EQ(l->ShownCharacterSize(), 4.0f);
    SetTextMeasure([](std::string_view, float size, float) {
        return TextExtent{100.0f * size, size, 1};  // everything is far too wide
    });
    EXPECT_TRUE(HasRealTextMeasure());
    l->SetBox({10, 4});
    EXPECT_NEAR(l->ShownCharacterSize(), 2.4f, 1e-4f);
    EXPECT_FALSE(l->FitsWhole());
    SetTextMeasure({});
    EXPECT_FALSE(HasRealTextMeasure());
}

}  // namespace
