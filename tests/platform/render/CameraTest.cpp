// Cameras: screen points to rays and back at the logical screen size, and which cameras count.
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <ostream>

#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public EngineFixture {
protected:
    // Wraps one component's JSON in a scene with a single object, "cam", and returns its camera.
    // The load is checked with EXPECT because gtest's ASSERT macros return without a value, which
    // a function returning a pointer can't do.
    Camera* MakeCamera(const char* json) {
        EXPECT_TRUE(LoadSceneFromText(
            std::string(R"({"objects": [{"name": "cam", "components": [)") + json + "]}]}"));
        return SceneManager::Get().Find("/cam")->GetComponent<Camera>();
    }
};

struct RayCase {
    const char* name;
    const char* camera;
    glm::vec3 position;
    glm::vec3 euler;
    glm::ivec2 screen;
};

// gtest finds this by argument lookup when it prints a parameter; without it, a failure would show
// the struct's raw bytes.
void PrintTo(const RayCase& c, std::ostream* out) {
    *out << c.name;
}

class CameraRays : public CameraTest, public testing::WithParamInterface<RayCase> {};

TEST_P(CameraRays, RayThroughTheScreenPointOfAWorldPointPassesThroughIt) {
    const RayCase& c = GetParam();
    // The screen size under test comes from this renderer, so it has to be in place before the
    // camera is asked for any pixel position.
    GetEngine().SetRenderer(std::make_unique<NullRenderer>(c.screen.x, c.screen.y));
    Camera* cam = MakeCamera(c.camera);
    cam->GetGameObject()->GetTransform().SetPosition(c.position);
    cam->GetGameObject()->GetTransform().SetEulerAngles(c.euler);
    const glm::vec3 forward = cam->GetGameObject()->GetTransform().Forward();
    // The viewport's centre looks straight ahead.
    const glm::vec4 view = cam->PixelRect();
    // PixelRect is x, y, width, height in pixels, so the centre is the corner plus half the size.
    // In the "viewport" case on a 640 by 960 screen, that is (320, 0) + (160, 240) = (480, 240),
    // not the middle of the screen.
    const Ray centre = cam->ScreenPointToRay(glm::vec2(view) + glm::vec2(view.z, view.w) * 0.5f);
    EXPECT_NEAR(glm::dot(centre.direction, forward), 1.0f, 1e-5f);
    for (const glm::vec3 offset :
         {glm::vec3(1, 2, 10), glm::vec3(-3, -1, 25), glm::vec3(0, 4, 7)}) {
        // The offset is in the camera's own axes, with z ahead of it. The 0 in w keeps the
        // matrix's translation out, so the position is added once, by hand.
        const glm::vec3 world =
            c.position + glm::vec3(cam->GetGameObject()->GetTransform().LocalToWorld() *
                                   glm::vec4(offset, 0.0f));
        const glm::vec3 screen = cam->WorldToScreenPoint(world);
        // The z of a screen point is the depth along the camera's forward axis in world units, not
        // the distance to the point and not a 0 to 1 depth value.
        EXPECT_NEAR(screen.z, offset.z, 1e-3f);
        const Ray ray = cam->ScreenPointToRay(glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // With a unit direction, this dot product is how far along the ray the point nearest to
        // "world" lies, so the next check measures how far the ray misses it. It uses the ray's
        // own origin, so it also fits orthographic rays, which run parallel from different
        // origins.
        const float along = glm::dot(world - ray.origin, ray.direction);
        EXPECT_LT(glm::length(ray.PointAt(along) - world), 1e-3f) << c.name;
        // The renderer's matrices agree with the pixel mapping.
        const glm::vec4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * glm::vec4(world, 1);
        // The divide by w gives -1 to 1 across the viewport; for an orthographic projection w is 1
        // and it changes nothing. The checks below map that range onto the pixel rectangle: in the
        // "viewport" case, ndc.x = 0 gives 320 + 0.5 * 320 = 480.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec4 rect = cam->PixelRect();
        EXPECT_NEAR(rect.x + (ndc.x + 1) * 0.5f * rect.z, screen.x, 0.05f) << c.name;
        EXPECT_NEAR(rect.y + (ndc.y + 1) * 0.5f * rect.w, screen.y, 0.05f) << c.name;
    }
}

// The cases cover tilt, roll, portrait and landscape screens, both projections and a part-screen
// viewport. The lambda turns a case's name into the test's name, so names have to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Projections, CameraRays,
    testing::Values(
        RayCase{"perspective",
                R"({"type": "Camera", "fieldOfView": 40})",
                {0, 12, 20},
                {30, 180, 0},
                {1080, 1920}},
        RayCase{
            "wide", R"({"type": "Camera", "fieldOfView": 75})", {2, -1, 0}, {0, 0, 15}, {800, 480}},
        RayCase{"ortho",
                R"({"type": "Camera", "orthographic": true, "orthographicSize": 80})",
                {0, 0, -100},
                {0, 0, 0},
                {1080, 1920}},
        RayCase{"viewport",
                R"({"type": "Camera", "viewport": [0.5, 0, 0.5, 0.5]})",
                {0, 0, 0},
                {10, 20, 0},
                {640, 960}}),
    [](const testing::TestParamInfo<RayCase>& i) { return i.param.name; });

TEST_F(CameraTest, ScreenRightIsTheCameraRightAndOriginIsBottomLeft) {
    Camera* cam = MakeCamera(R"({"type": "Camera", "orthographic": true, "orthographicSize": 10})");
    // Turned round to look down -z, as the cabinet camera looks at the rail: screen right is -x.
    cam->GetGameObject()->GetTransform().SetEulerAngles({0, 180, 0});
    const Ray bottomRight = cam->ScreenPointToRay({1080, 0});
    // orthographicSize is half the height of the view, so the half width is 10 * 1080 / 1920 =
    // 5.625. This counts on the fixture's screen being 1080 by 1920.
    EXPECT_NEAR(bottomRight.origin.x, -10.0f * 1080.0f / 1920.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.origin.y, -10.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.direction.z, -1.0f, 1e-5f);
}

TEST_F(CameraTest, ActiveCamerasByDepthLayerAndTag) {
    // A culling mask has one bit per layer: 256 is layer 8, 512 is layer 9, and -1 sets all the
    // bits.
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "MainCamera", "tag": "MainCamera", "components": [
            {"type": "Camera", "depth": 0, "cullingMask": 256, "clearFlags": "color",
             "backgroundColor": [0, 0, 0, 1]}]},
        {"name": "UICamera", "components": [
            {"type": "Camera", "depth": 2, "cullingMask": 512, "orthographic": true,
             "clearFlags": "depth"}]},
        {"name": "jackpot_camera", "active": false, "components": [
            {"type": "Camera", "depth": 1, "cullingMask": -1}]}]})"));
    auto& sm = SceneManager::Get();
    Camera* main = sm.Find("/MainCamera")->GetComponent<Camera>();
    Camera* ui = sm.Find("/UICamera")->GetComponent<Camera>();
    // Lower depth comes first. The jackpot camera has depth 1 but its object is inactive, so it is
    // left out.
    EXPECT_EQ(Camera::ActiveCameras(), (std::vector<Camera*>{main, ui}));
    EXPECT_EQ(Camera::ForLayer(9), ui);
    EXPECT_EQ(Camera::ForLayer(8), main);
    // The jackpot camera's mask does include layer 3, but an inactive camera doesn't answer for a
    // layer.
    EXPECT_EQ(Camera::ForLayer(3), nullptr);
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_EQ(main->GetClearFlags(), ClearFlags::Color);
    EXPECT_EQ(main->BackgroundColor(), glm::vec4(0, 0, 0, 1));

    // The jackpot switch: main camera's object off, roulette camera's on.
    sm.Find("/MainCamera")->SetActive(false);
    GameObject* jackpot = SceneManager::Get().ActiveScene().FindByPath("/jackpot_camera", true);
    jackpot->SetActive(true);
    Camera* jp = jackpot->GetComponent<Camera>();
    // The order follows depth, not the time of activation: the camera switched on last comes
    // first, as 1 is below 2.
    EXPECT_EQ(Camera::ActiveCameras(), (std::vector<Camera*>{jp, ui}));
    EXPECT_EQ(Camera::ForLayer(8), jp);
    // The jackpot camera takes over the layers but has no MainCamera tag, so there is no main
    // camera in this state and callers have to expect null.
    EXPECT_EQ(Camera::Main(), nullptr);
    // Turning off the component, with its object still active, is enough to take a camera out of
    // the running. Layer 9 then goes to the other active camera whose mask has it.
    ui->SetEnabled(false);
    EXPECT_EQ(Camera::ForLayer(9), jp);
}

TEST_F(CameraTest, BadSettingsFallBackWithAMessage) {
    // The capture has to start before the camera is made, because the messages come out while its
    // fields are read.
    testing::internal::CaptureStderr();
    Camera* cam = MakeCamera(
        R"({"type": "Camera", "fieldOfView": 0, "nearClipPlane": 5, "farClipPlane": 1,
            "clearFlags": "sky", "viewport": [0, 0, 0, 1]})");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("fieldOfView"), std::string::npos) << err;
    EXPECT_NE(err.find("clearFlags"), std::string::npos) << err;
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 60.0f);
    // The file has near 5 and far 1. The check is on the order of the planes, not on the values
    // chosen to restore it.
    EXPECT_LT(cam->NearClipPlane(), cam->FarClipPlane());
    EXPECT_EQ(cam->Viewport(), glm::vec4(0, 0, 1, 1));
    // A zero field of view or a zero-width viewport would lead to divisions by zero here, and the
    // ray would come out infinite or NaN.
    const Ray r = cam->ScreenPointToRay({540, 960});
    EXPECT_TRUE(std::isfinite(r.direction.x));
}

}  // namespace
