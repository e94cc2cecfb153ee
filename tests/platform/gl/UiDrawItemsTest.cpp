// Sprite regions and label colours as the UI draw items use them, headless.
#include <gtest/gtest.h>

#include "platform/gl/UiDrawItems.h"

using namespace engine;

namespace {

TEST(LabelColours, OwnColourIsATintAndCodedColoursAreBakedIn) {
    const glm::vec4 gold(1.0f, 0.8f, 0.2f, 1.0f);
    struct Case {
        const char* text;
        bool tinted;
    };
    const Case cases[] = {
        {"300", true},
        {"Lv [3]", true},  // brackets that are no colour code
        {"[#ff0000]Hot", false},
        {"Get [#00ff00]5[#ffffff] coins", false},
        {"[#ffffff]white", false},  // white by code stays white whatever the label's colour
    };
    for (const Case& c : cases) {
        const LabelColours lc = LabelColoursFor(c.text, gold, 0.5f);
        if (c.tinted) {
            EXPECT_EQ(lc.raster, glm::vec3(1.0f)) << c.text;
            EXPECT_EQ(lc.tint, glm::vec4(1.0f, 0.8f, 0.2f, 0.5f)) << c.text;
        } else {
            EXPECT_EQ(lc.raster, glm::vec3(gold)) << c.text;
            EXPECT_EQ(lc.tint, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f)) << c.text;
        }
    }
    // A colour tween on plain text asks for the same texture every frame.
    EXPECT_EQ(LabelColoursFor("300", {0.1f, 0.2f, 0.3f, 1.0f}, 1.0f).raster,
              LabelColoursFor("300", {0.9f, 0.8f, 0.7f, 1.0f}, 1.0f).raster);
}

TEST(InsetRegion, PartsOfAnAtlasStayHalfATexelInside) {
    const glm::ivec2 atlas(256, 128);
    struct Case {
        glm::vec4 uv;
        glm::vec4 expected;
    };
    const float u = 1.0f / 256.0f, v = 1.0f / 128.0f;
    const Case cases[] = {
        // A 48 x 48 region at pixel (4, 4) from the top-left: v counts from the bottom.
        {{4 * u, 1 - 52 * v, 48 * u, 48 * v}, {4.5f * u, 1 - 51.5f * v, 47 * u, 47 * v}},
        // The whole texture, and a region as wide as it: untouched along that axis.
        {{0, 0, 1, 1}, {0, 0, 1, 1}},
        {{0, 0.5f, 1, 0.25f}, {0, 0.5f + 0.5f * v, 1, 0.25f - v}},
        // A single texel stays what it is; a flipped region shrinks towards its own middle.
        {{10 * u, 0, u, 1}, {10 * u, 0, u, 1}},
        {{52 * u, 0, -48 * u, 1}, {51.5f * u, 0, -47 * u, 1}},
    };
    for (const Case& c : cases) {
        const glm::vec4 got = InsetRegion(c.uv, atlas);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 1e-6f) << i;
        }
    }
}

}  // namespace
