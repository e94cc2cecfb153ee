// Every component of the kit is set up from a scene file alone, with every field it declares.
#include "platform/anim/Animation.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIToggle.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Loads one scene text that configures the kit's components, then reads back one result or more
// from most of them. The test first writes the clips, material, textures and sound that the scene
// names into an assets directory, because loading resolves those names. It captures the error
// stream during loading and requires it to be empty, so a reported problem fails the test even if
// loading succeeds. Clearing the asset caches comes last, after the final read of a loaded asset.
constexpr const char* kScene = R"({"objects": [
  {"name": "MainCamera", "tag": "MainCamera", "components": [
    {"type": "Camera", "orthographic": false, "fieldOfView": 50, "orthographicSize": 5,
     "nearClipPlane": 0.5, "farClipPlane": 500, "depth": -1, "cullingMask": 256,
     "clearFlags": "color", "backgroundColor": [0.1, 0.2, 0.3, 1],
     "viewport": [0, 0, 1, 1], "enabled": true}]},
  {"name": "house", "children": [
    {"name": "side", "components": [
      {"type": "Animation", "clip": "clips/side_up", "clips": ["clips/side_dn"],
       "playAutomatically": false, "animatePhysics": false},
      {"type": "MeshRenderer", "mesh": "box", "material": "side", "enabled": true}]},
    {"name": "effect", "components": [
      {"type": "ParticleSystem", "duration": 1, "looping": false, "startDelay": 0,
       "startLifetime": 0.5, "startLifetimeMax": 0.8, "startSpeed": 3, "startSize": 0.4,
       "startColor": [1, 1, 0, 1], "gravityModifier": 0.5, "emissionRate": 0,
       "bursts": [0, 30], "maxParticles": 100, "playOnAwake": true, "useUnscaledTime": false,
       "material": "side"}]}]},
  {"name": "z_list", "children": [{"name": "sideup", "components": [
    {"type": "AudioSource", "clip": "sound/sideup", "loop": false, "volume": 0.8, "mute": false,
     "playOnAwake": false}]}]},
  {"name": "PlayPanel", "components": [
    {"type": "UIPanel", "showTime": 0.2, "dismissTime": 0.2, "bringInTime": 0.2,
     "showOffset": [0, -20, 0], "showScale": 1, "dismissOffset": [0, -20, 0],
     "dismissScale": 1, "bringInScale": 0.5, "fade": true, "easeType": "easeOutBack",
     "startHidden": false, "realTime": true}],
   "children": [
    {"name": "t_msg", "components": [
      {"type": "UILabel", "text": "[#ffff00]hi", "color": [1, 1, 1, 1], "characterSize": 4,
       "maxWidth": 60, "alignment": "center"}]},
    {"name": "pic", "components": [
      {"type": "UISprite", "texture": "ui/atlas", "size": [8, 8], "color": [1, 1, 1, 1],
       "visible": true, "lowerLeftPixel": [1405, 127], "pixelDimensions": [128, 128],
       "textureSize": [0, 0], "tilesPerRow": 0}]},
    {"name": "menu", "components": [
      {"type": "UIButton", "target": "/PlayPanel", "method": "OnMenuOpen", "enabled": true,
       "colliderSize": [10, 5, 1], "label": "text"}],
     "children": [{"name": "text", "components": [{"type": "UILabel", "text": "Menu"}]}]},
    {"name": "opt_bgm", "components": [
      {"type": "UIToggle", "target": null, "method": "toggleBGM", "enabled": true,
       "colliderSize": [0, 0, 0], "state": 0, "stateObjects": ["on", "off"],
       "statePixels": []}],
     "children": [{"name": "on"}, {"name": "off"}]},
    {"name": "gauge", "components": [{"type": "UIProgressBar", "value": 0.3, "fill": "bar"}],
     "children": [{"name": "bar"}]}]}
]})";

// Builds only the first 24 bytes of a PNG: signature, IHDR length and name, then width and height.
// There is no pixel data, so the textures made from it serve for checks on size, not on content.
std::string PngHeader(uint32_t w, uint32_t h) {
    // The explicit length of 16 is needed because the literal contains zero bytes; without it the
    // string would end after the 8-byte signature.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h}) {
        // PNG stores integers with the high byte first. A width of 2048 is 0x800 and becomes the
        // bytes 00 00 08 00.
        for (int shift = 24; shift >= 0; shift -= 8) {
            s.push_back(static_cast<char>((v >> shift) & 0xff));
        }
    }
    return s;
}

class SceneContentTest : public EngineFixture {};

TEST_F(SceneContentTest, EveryKitComponentLoadsFromContent) {
    AssetsDir assets("ui");
    assets.Write("clips/side_up.json", R"({"name": "side_up", "curves": [
        {"property": "position", "keys": [[0, 0, -3, 0], [0.5, 0, 0, 0]]}]})");
    assets.Write("clips/side_dn.json", R"({"name": "side_dn", "curves": [
        {"property": "position", "keys": [[0, 0, 0, 0], [0.5, 0, -3, 0]]}]})");
    assets.Write("materials/side.json", R"({"mainTexture": "house/side"})");
    assets.Write("textures/house/side.png", PngHeader(64, 64));
    assets.Write("textures/ui/atlas.png", PngHeader(2048, 256));
    // A WAV of one second at 1 byte per second: the length comes from the header alone.
    assets.Write("sounds/sideup.wav",
                 std::string("RIFF\x2d\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0"
                             "\x01\0\0\0\x01\0\0\0\x01\0\x08\0data\x01\0\0\0\x80",
                             45));
    // Capturing starts just before the load, so the comparison below covers what loading prints
    // and nothing earlier.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(LoadSceneFromText(kScene));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    auto& sm = SceneManager::Get();
    auto* anim = sm.Find("/house/side")->GetComponent<Animation>();
    EXPECT_FALSE(anim->IsPlaying());
    // This clip comes from the "clips" list, while "side_up" is given by the separate "clip"
    // field; both must be resolved for the scene to load quietly.
    EXPECT_TRUE(anim->HasClip("side_dn"));
    // Follows the whole chain of names: the renderer's "side" material file names the texture
    // "house/side", whose header gives the width 64.
    EXPECT_EQ(sm.Find("/house/side")
                  ->GetComponent<MeshRenderer>()
                  ->SharedMaterial()
                  ->GetTexture()
                  ->Width(),
              64);
    // With an emission rate of 0, the particles can come only from the burst of 30 at time 0,
    // started by playOnAwake.
    EXPECT_TRUE(sm.Find("/house/effect")->GetComponent<ParticleSystem>()->IsAlive());
    EXPECT_FLOAT_EQ(sm.Find("/z_list/sideup")->GetComponent<AudioSource>()->Clip()->Length(), 1.0f);
    EXPECT_EQ(Camera::Main()->BackgroundColor(), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    // The colour code is markup, so it is absent from the plain text.
    EXPECT_EQ(sm.Find("/PlayPanel/t_msg")->GetComponent<UILabel>()->PlainText(), "hi");
    // The scene leaves textureSize at zero, so the size comes from the 2048 x 256 file. Pixel rows
    // count from the top and UVs from the bottom: 1 - (127 + 1) / 256 = 0.5.
    EXPECT_FLOAT_EQ(sm.Find("/PlayPanel/pic")->GetComponent<UISprite>()->UVRect().y, 0.5f);
    // The button's "label" field names its child object "text", and the caption is read from the
    // UILabel there.
    EXPECT_EQ(sm.Find("/PlayPanel/menu")->GetComponent<UIButton>()->Text(), "Menu");
    // State 0 selects the first entry of stateObjects, "on", so "off" must be inactive. The lookup
    // therefore has to be one that returns inactive objects.
    EXPECT_FALSE(sm.ActiveScene().FindByPath("/PlayPanel/opt_bgm/off", true)->ActiveSelf());
    EXPECT_FLOAT_EQ(sm.Find("/PlayPanel/gauge")->GetComponent<UIProgressBar>()->Value(), 0.3f);
    // No Show call was made: with startHidden false the panel begins in its shown state.
    EXPECT_EQ(sm.Find("/PlayPanel")->GetComponent<UIPanel>()->State(), PanelState::Shown);
    // These caches are reached through static calls and are not tied to the scene, so they are
    // emptied here to keep this test's assets from being served to a later one.
    ClipLibrary::ClearCache();
    Material::ClearCache();
    Texture::ClearCache();
    AudioClip::ClearCache();
}

}  // namespace
