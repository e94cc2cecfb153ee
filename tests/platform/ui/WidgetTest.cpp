// Buttons, toggles, progress bars and sprites: their state and what a click does.
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentFactory.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIToggle.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks widget state directly, calling Click and the setters instead of sending touches. The
// fixture's scene has a caller object with a recording script, plus a button, a toggle and a
// progress bar under one panel. Button and toggle reach the script through their target path and
// method name, and the tests compare the recorded calls with the widget's own state. Sprite
// regions are tested apart from the fixture, with an engine and scene of their own.
class ClickTarget : public ComponentT<ClickTarget, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestClickTarget";
    std::vector<std::string> calls;
    // Starts at -1, which is not a toggle state, so a callback that never ran can't pass for state
    // 0.
    int toggleStateSeen = -1;
    ClickTarget() { Bind(); }
    ClickTarget(const ClickTarget& o) : ComponentT(o) { Bind(); }
    void Bind() {
        BindMethod("OnButtonOK", &ClickTarget::OnButtonOK);
        BindMethod("toggleBGM", &ClickTarget::toggleBGM);
    }
    void OnButtonOK() { calls.push_back("OnButtonOK"); }
    // Reads the toggle's state from inside the callback, which lets a test prove that the state
    // changed before the method was called. The toggle is looked up by path, so this works only
    // with the fixture's scene loaded.
    void toggleBGM() {
        calls.push_back("toggleBGM");
        auto* t = SceneManager::Get().Find("/panel/opt_bgm")->GetComponent<UIToggle>();
        toggleStateSeen = t->State();
    }
};
ENGINE_REGISTER_COMPONENT(ClickTarget);

class WidgetTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The toggle's statePixels hold one x, y pair per state: (0, 63) for state 0 and (64, 63)
        // for state 1. The bar's x scale of 4 is its full width, although the starting value is
        // 0.5.
        ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
            {"name": "caller", "components": [{"type": "TestClickTarget"}]},
            {"name": "panel", "children": [
                {"name": "msg_c_1", "components": [
                    {"type": "UISprite", "size": [12, 4]},
                    {"type": "UIButton", "target": "/caller", "method": "OnButtonOK"}],
                 "children": [{"name": "text", "components": [{"type": "UILabel", "text": "OK"}]}]},
                {"name": "opt_bgm", "layer": 5, "components": [
                    {"type": "UISprite", "textureSize": [1024, 512], "pixelDimensions": [64, 64]},
                    {"type": "UIToggle", "target": "/caller", "method": "toggleBGM", "state": 1,
                     "stateObjects": ["on", "off"], "statePixels": [0, 63, 64, 63]}],
                 "children": [{"name": "on"}, {"name": "off"}]},
                {"name": "hpbar", "components": [{"type": "UIProgressBar", "value": 0.5,
                                                  "fill": "bar"}],
                 "children": [{"name": "bar", "scale": [4, 1, 1]}]}]}]})"));
        auto& sm = SceneManager::Get();
        m_Target = sm.Find("/caller")->GetComponent<ClickTarget>();
        m_Button = sm.Find("/panel/msg_c_1")->GetComponent<UIButton>();
        m_Toggle = sm.Find("/panel/opt_bgm")->GetComponent<UIToggle>();
        m_Bar = sm.Find("/panel/hpbar")->GetComponent<UIProgressBar>();
    }
    ClickTarget* m_Target = nullptr;
    UIButton* m_Button = nullptr;
    UIToggle* m_Toggle = nullptr;
    UIProgressBar* m_Bar = nullptr;
};

TEST_F(WidgetTest, ButtonRunsItsMethodOnItsTargetUnlessDisabled) {
    EXPECT_EQ(m_Button->Text(), "OK");
    m_Button->SetText("Cancel");
    // The new text goes into the child's UILabel; the button and its label don't hold separate
    // captions.
    EXPECT_EQ(m_Button->Label()->Text(), "Cancel");
    EXPECT_TRUE(m_Button->Click());
    EXPECT_EQ(m_Target->calls, std::vector<std::string>{"OnButtonOK"});
    m_Button->SetEnabled(false);
    // Click reports whether it was accepted. A disabled button and, below, an inactive object both
    // refuse and call nothing.
    EXPECT_FALSE(m_Button->Click());
    m_Button->SetEnabled(true);
    m_Button->GetGameObject()->SetActive(false);
    EXPECT_FALSE(m_Button->Click());
    EXPECT_EQ(m_Target->calls.size(), 1u);
    // The answer's target went away: the click still happens, nobody hears it.
    m_Button->GetGameObject()->SetActive(true);
    // From here on m_Target must not be read, because its object is being destroyed.
    Destroy(m_Target->GetGameObject());
    EXPECT_TRUE(m_Button->Click());
    Frames(1);
}

TEST_F(WidgetTest, TouchWidgetsLiveOnTheUILayer) {
    EXPECT_EQ(m_Button->GetGameObject()->Layer(), UIControl::kUILayer);
    EXPECT_EQ(m_Toggle->GetGameObject()->Layer(), 5);  // content chose a layer: kept
}

TEST_F(WidgetTest, ToggleFlipsShowsItsStateThenRunsItsMethod) {
    GameObject* on = m_Toggle->GetGameObject()->FindChild("on");
    GameObject* off = m_Toggle->GetGameObject()->FindChild("off");
    auto* sprite = m_Toggle->GetGameObject()->GetComponent<UISprite>();
    // State 1 is the second entry of stateObjects, so loading alone must show "off" and hide "on".
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    EXPECT_EQ(sprite->LowerLeftPixel(), glm::vec2(64, 63));
    m_Toggle->Click();
    EXPECT_EQ(m_Toggle->State(), 0);
    // The callback already saw state 0, so the flip came before the call.
    EXPECT_EQ(m_Target->toggleStateSeen, 0);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_EQ(sprite->LowerLeftPixel(), glm::vec2(0, 63));
    m_Toggle->SetState(1);  // the menu shows the stored option: no method call
    EXPECT_EQ(m_Target->calls.size(), 1u);
    EXPECT_TRUE(off->ActiveSelf());
    // With two states the valid values are 0 and 1, so asking for 2 leaves the toggle at 1.
    m_Toggle->SetState(2);
    EXPECT_EQ(m_Toggle->State(), 1);
}

TEST_F(WidgetTest, ProgressBarClampsAndStretchesItsFillAlsoInCopies) {
    GameObject* bar = m_Bar->GetGameObject()->FindChild("bar");
    // Loading applies the value to the fill: 4 * 0.5 = 2.
    EXPECT_FLOAT_EQ(bar->GetTransform().LocalScale().x, 2.0f);
    // Out-of-range values are clamped and NaN counts as 0. Each width is taken from the original
    // scale of 4, not from the current one, or the bar could not grow again after reaching 0. The
    // NaN case comes last and leaves the bar at 0, which the copy below relies on.
    for (const auto& [in, out] :
         {std::pair{0.25f, 0.25f}, {1.7f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}}) {
        m_Bar->SetValue(in);
        EXPECT_FLOAT_EQ(m_Bar->Value(), out);
        EXPECT_FLOAT_EQ(bar->GetTransform().LocalScale().x, 4.0f * out);
    }
    // A life bar made from a template standing at 0 still fills to the template's full width.
    GameObject* copy = Instantiate(m_Bar->GetGameObject());
    copy->GetComponent<UIProgressBar>()->SetValue(0.5f);
    // The copied fill has a scale of 0, so the full width of 4 has to come across with the
    // component: 4 * 0.5 = 2.
    EXPECT_FLOAT_EQ(copy->FindChild("bar")->GetTransform().LocalScale().x, 2.0f);
}

// Compares with a tolerance because UVs such as 1/3 have no exact float value; a failure prints
// the index of the component that differs.
void ExpectNear(const glm::vec4& a, const glm::vec4& b) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-6f) << i;
    }
}

TEST(SpriteRegions, TilesAndAtlasPixelsGiveTheirUVs) {
    // This test doesn't use the fixture, so it needs its own headless engine, which must stay
    // alive while the scene is in use.
    EngineConfig cfg;
    cfg.headless = true;
    Engine engine(cfg);
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "j0", "components": [{"type": "UISprite", "size": [2, 2], "textureSize": [512, 384],
                                       "pixelDimensions": [128, 128], "tilesPerRow": 4}]},
        {"name": "pic", "components": [{"type": "UISprite", "textureSize": [2048, 256],
                                        "pixelDimensions": [128, 128],
                                        "lowerLeftPixel": [1534, 127]}]},
        {"name": "bare", "components": [{"type": "UISprite", "visible": false}]}]})"));
    auto* jewel = SceneManager::Get().Find("/j0")->GetComponent<UISprite>();
    jewel->SetTile(6);  // column 2, row 1 of a sheet four wide
    // Tile 6 of 4 per row is column 6 % 4 = 2 and row 6 / 4 = 1. Its lower left pixel is x = 2 *
    // 128 = 256 and y = 2 * 128 - 1 = 255, the last pixel row of the tile counted from the top.
    EXPECT_EQ(jewel->LowerLeftPixel(), glm::vec2(256, 255));
    // The values are x, y, width and height. Here y is 1 - (255 + 1) / 384 = 1/3, since UVs start
    // at the bottom of the sheet.
    ExpectNear(jewel->UVRect(), glm::vec4(0.5f, 1.0f / 3.0f, 0.25f, 1.0f / 3.0f));
    jewel->SetTile(0);
    // Tile 0 ends at pixel row 127, so y is 1 - 128 / 384 = 2/3.
    ExpectNear(jewel->UVRect(), glm::vec4(0.0f, 2.0f / 3.0f, 0.25f, 1.0f / 3.0f));
    jewel->SetSize(0, 0);
    EXPECT_EQ(jewel->Size(), glm::vec2(0));

    auto* pic = SceneManager::Get().Find("/pic")->GetComponent<UISprite>();
    ExpectNear(pic->UVRect(), glm::vec4(1534.0f / 2048.0f, 0.5f, 0.0625f, 0.5f));  // top row
    pic->SetLowerLeftPixel({128.0f * 3, 255});                                     // second row
    // Pixel row 255 is the bottom of the 256-high sheet: 1 - 256 / 256 = 0.
    EXPECT_FLOAT_EQ(pic->UVRect().y, 0.0f);

    auto* bare = SceneManager::Get().Find("/bare")->GetComponent<UISprite>();
    EXPECT_FALSE(bare->IsShown());
    EXPECT_EQ(bare->UVRect(), glm::vec4(0, 0, 1, 1));  // sheet size unknown: the whole texture
    testing::internal::CaptureStderr();
    // This sprite has neither a sheet size nor tiles per row, so a tile can't be turned into
    // pixels and the call reports that on the error stream.
    bare->SetTile(3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot show tile 3"), std::string::npos);
}

}  // namespace
