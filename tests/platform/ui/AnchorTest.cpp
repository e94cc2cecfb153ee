// Anchors and camera fits: where a pinned widget lands on each screen shape and safe area.
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UIAnchor.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Builds a scene with a perspective main camera and an orthographic UI camera, both fitted to a
// design box of 108 x 192. The UI objects are on layer 9, which matches the mask 512 = 1 << 9. The
// UI camera sits at y = 500, so world positions are not screen positions.
class AnchorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
            {"name": "main", "components": [
                {"type": "Camera", "fieldOfView": 60, "cullingMask": 1},
                {"type": "ScreenFit", "designSize": [108, 192]}]},
            {"name": "ui", "position": [0, 500, 0], "layer": 9, "components": [
                {"type": "Camera", "orthographic": true, "orthographicSize": 96, "depth": 10,
                 "cullingMask": 512},
                {"type": "ScreenFit", "designSize": [108, 192]}],
             "children": [{"name": "panel", "position": [0, 0, 10], "layer": 9, "children": [
                {"name": "tl", "layer": 9, "components": [
                    {"type": "UIAnchor", "anchor": "topLeft", "offset": [4, -3]}]},
                {"name": "b", "layer": 9, "components": [
                    {"type": "UIAnchor", "anchor": "bottom", "offset": [0, 8]}]},
                {"name": "r", "layer": 9, "components": [
                    {"type": "UIAnchor", "anchor": "right", "offset": [-5, 10]}]},
                {"name": "odd", "layer": 9, "position": [1, 2, 3], "components": [
                    {"type": "UIAnchor", "anchor": "middle"}]}]}]}]})"));
        // Positions are valid only after a frame has run the fits and anchors; one test reads them
        // without any further frame.
        Frames(1);
    }
    void TearDown() override {
        // The insets are static and would carry over into the next test.
        SafeArea::SetPlatformInsets(glm::vec4(0.0f));
        EngineFixture::TearDown();
    }
    void Screen(int w, int h) {
        // The screen size comes from the renderer, so a new one stands for a new screen, and the
        // frame lets the widgets move.
        GetEngine().SetRenderer(std::make_unique<NullRenderer>(w, h));
        Frames(1);
    }
    // Position in the UI camera's space.
    glm::vec3 At(const char* name) {
        const glm::vec3 world =
            SceneManager::Get().Find(std::string("/ui/panel/") + name)->GetTransform().Position();
        // This takes the camera's offset out, so the centre of the view is (0, 0).
        return SceneManager::Get().Find("/ui")->GetTransform().InverseTransformPoint(world);
    }
    float Ortho() {
        return SceneManager::Get().Find("/ui")->GetComponent<Camera>()->OrthographicSize();
    }
    float Fov() { return SceneManager::Get().Find("/main")->GetComponent<Camera>()->FieldOfView(); }
};

TEST_F(AnchorTest, WidgetsFollowTheirEdgeOnEveryScreenShape) {
    struct Case {
        int w, h;
        float ortho;  // the design box 108 x 192 always fits
        float fov;
    };
    // The design shape is 108/192 = 0.5625 and the tall screens are 0.45. To keep the width, the
    // tangent of the half angle grows by 1.25, which turns 60 degrees into about 71.6.
    const float tall = 2 * glm::degrees(std::atan(std::tan(glm::radians(30.0f)) * 0.5625f / 0.45f));
    // On the 0.45 screens the width decides: 54 / 0.45 = 120. The wider 1536 x 2048 screen keeps
    // 96, because there the height decides.
    const Case cases[] = {
        {1080, 1920, 96, 60},    {540, 960, 96, 60},   {720, 1600, 120, tall},
        {1080, 2400, 120, tall}, {1536, 2048, 96, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen(c.w, c.h);
        EXPECT_NEAR(Ortho(), c.ortho, 1e-3f);
        EXPECT_NEAR(Fov(), c.fov, 1e-2f);
        // At 720 x 1600 this is 120 * 0.45 = 54, so the top left widget lands at x = -50 and y =
        // 117.
        const float halfW = c.ortho * c.w / c.h;
        EXPECT_NEAR(At("tl").x, -halfW + 4, 1e-3f);
        EXPECT_NEAR(At("tl").y, c.ortho - 3, 1e-3f);
        EXPECT_NEAR(At("tl").z, 10, 1e-3f);  // the depth is kept
        EXPECT_NEAR(At("b").x, 0, 1e-3f);
        EXPECT_NEAR(At("b").y, -c.ortho + 8, 1e-3f);
        EXPECT_NEAR(At("r").x, halfW - 5, 1e-3f);
        EXPECT_NEAR(At("r").y, 10, 1e-3f);
    }
}

TEST_F(AnchorTest, TheSafeAreaKeepsWidgetsOffTheNotchAndTheDesignBoxInsideIt) {
    Screen(720, 1600);
    SafeArea::SetPlatformInsets(glm::vec4(20, 80, 20, 40));  // left, top, right, bottom pixels
    Frames(1);
    // 680 safe pixels must hold 108 units: 54 * 1600 / 680 units above the centre.
    const float ortho = 54.0f * 1600.0f / 680.0f;
    EXPECT_NEAR(Ortho(), ortho, 1e-3f);
    // The visible height is twice the orthographic size, spread over 1600 pixels: about 0.159
    // units per pixel. On the left, -57.18 + 3.18 + 4 gives x = -50, the same as without insets,
    // because the fit has grown to make up for them.
    const float perPixel = 2 * ortho / 1600.0f;
    EXPECT_NEAR(At("tl").x, -ortho * 0.45f + 20 * perPixel + 4, 1e-3f);
    EXPECT_NEAR(At("tl").y, ortho - 80 * perPixel - 3, 1e-3f);
    // The bottom anchor sits at the middle of the safe area across, above the bottom inset.
    EXPECT_NEAR(At("b").y, -ortho + 40 * perPixel + 8, 1e-3f);
    // Insets past half the screen are cut back, so the safe area never vanishes.
    SafeArea::SetPlatformInsets(glm::vec4(600, 0, 600, 0));
    // Insets of 600 on both sides exceed the 720 pixels of width, yet 360, half of it, remains.
    EXPECT_NEAR(SafeArea::Rect().z, 360.0f, 1e-3f);
}

TEST_F(AnchorTest, AnUnknownAnchorNameFallsBackToTheCentre) {
    EXPECT_NEAR(At("odd").x, 0, 1e-3f);
    EXPECT_NEAR(At("odd").y, 0, 1e-3f);
    // The anchor replaces x and y but keeps the widget's own depth of 3, which adds to the panel's
    // 10.
    EXPECT_NEAR(At("odd").z, 13, 1e-3f);
}

}  // namespace
