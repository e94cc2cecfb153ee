/*
 * Pins down how a shader's name alone selects shading and blending, with one table for names and
 * separate checks for a faded colour and for additive blending.
 */
#include <gtest/gtest.h>

#include "platform/gl/SceneRenderSource.h"

using namespace engine;

namespace {

TEST(ShaderNames, ShadingAndBlendingFromTheWordsOfTheName) {
    struct Case {
        const char* shader;
        Shading shading;
        bool transparent;
    };
    const Case cases[] = {
        {"unlit", Shading::Unlit, false},
        {"Unlit/Texture", Shading::Unlit, false},
        {"Unlit/Transparent", Shading::Unlit, true},
        {"Unlit/Transparent Cutout", Shading::Unlit, true},
        {"Legacy Shaders/Diffuse", Shading::Lit, false},
        {"lit", Shading::Lit, false},
        {"Standard", Shading::Lit, false},
        {"Mobile/Particles/Additive", Shading::Unlit, true},
        {"UI/Default", Shading::Unlit, true},
        {"Sprites/Default", Shading::Unlit, true},
        {"Custom/Fluid", Shading::Unlit, false},  // "ui" inside a word is no UI shader
        {"", Shading::Unlit, false},
    };
    for (const Case& c : cases) {
        // The name is streamed into the message, since a failing row could not be told from the
        // others otherwise.
        EXPECT_EQ(SceneRenderSource::ShadingFor(c.shader), c.shading) << c.shader;
        // Alpha is 1 here, so a transparent result can only come from the name; the 0.5 below
        // tests the other cause on "unlit", which is opaque at full alpha.
        EXPECT_EQ(SceneRenderSource::IsTransparent(c.shader, 1.0f), c.transparent) << c.shader;
    }
    EXPECT_TRUE(SceneRenderSource::IsTransparent("unlit", 0.5f)) << "a faded colour blends";
    EXPECT_TRUE(SceneRenderSource::IsAdditive("Mobile/Particles/Additive"));
    EXPECT_FALSE(SceneRenderSource::IsAdditive("Unlit/Transparent"));
}

}  // namespace
