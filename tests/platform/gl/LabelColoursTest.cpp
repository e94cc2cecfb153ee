// Which label colours are baked into the text's texture and which are left for the draw.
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

}  // namespace
