#include "platform/sdl/LogicalView.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(LogicalView, PictureIsLetterboxedAndCentred) {
    struct Case {
        int windowW, windowH;
        ViewRect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // same aspect
        {1000, 960, {230, 0, 540, 960}},   // wider: bars left and right
        {540, 1160, {0, 100, 540, 960}},   // taller: bars above and below
        {2160, 3840, {0, 0, 2160, 3840}},  // larger than logical
    };
    for (const Case& c : cases) {
        const LogicalView view(1080, 1920, c.windowW, c.windowH);
        const ViewRect r = view.Picture();
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.windowW << "x" << c.windowH;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.windowW << "x" << c.windowH;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.windowW << "x" << c.windowH;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.windowW << "x" << c.windowH;
        // The picture's corners map onto the logical screen's corners.
        EXPECT_EQ(view.ToLogical(r.x, r.y + r.height), glm::vec2(0, 0));
        EXPECT_EQ(view.ToLogical(r.x + r.width, r.y), glm::vec2(1080, 1920));
    }
}

TEST(LogicalView, FitWindowKeepsAspectAndNeverGrows) {
    struct Case {
        int usableW, usableH;
        glm::ivec2 expected;
    };
    const Case cases[] = {
        {1920, 1032, {554, 984}},    // a 1080p desktop with a panel
        {3840, 2112, {1080, 1920}},  // roomy: logical size as is
        {720, 1280, {693, 1232}},    // the test display
        {10, 10, {64, 64}},          // absurd: the smallest window
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitWindowSize(1080, 1920, c.usableW, c.usableH), c.expected)
            << c.usableW << "x" << c.usableH;
    }
}

}  // namespace
