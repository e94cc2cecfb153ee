#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl/GlScenePass.h"

using namespace engine;

namespace {

// Content is left-handed: a camera with no rotation looks along +z with +x on the right of the
// screen and +y up.
TEST(CameraView, ContentAxesLandOnTheScreenAsAuthored) {
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 0.5f, 0.1f, 100.0f);
    struct Case {
        glm::mat4 pose;
        glm::vec3 point;
        float expectX;  // sign of the screen position, 0: centred
        float expectY;
    };
    const glm::mat4 atOrigin(1.0f);
    // Turned 90 degrees about y: looks along +x, with -z on its right.
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
    const Case cases[] = {
        {atOrigin, {0, 0, 5}, 0, 0}, {atOrigin, {1, 0, 5}, 1, 0}, {atOrigin, {0, 1, 5}, 0, 1},
        {turned, {5, 0, 0}, 0, 0},   {turned, {5, 0, -1}, 1, 0},
    };
    for (const Case& c : cases) {
        const glm::vec4 clip = projection * CameraViewMatrix(c.pose) * glm::vec4(c.point, 1.0f);
        ASSERT_GT(clip.w, 0.0f) << "in front of the camera";
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const auto sign = [](float v) {
            return std::abs(v) < 1e-5f ? 0.0f : (v > 0 ? 1.0f : -1.0f);
        };
        EXPECT_EQ(sign(ndc.x), c.expectX) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(sign(ndc.y), c.expectY) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

}  // namespace
