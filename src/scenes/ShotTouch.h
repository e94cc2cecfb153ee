#pragma once
// The touch test of a shot on the cabinet, the same in the game and in the tutorial: a touch
// on an on-screen control is no shot; otherwise the ray from the main camera through the pointer
// starts the shot where it meets the touch area and aims it where it meets the target area
// behind. Both areas are switched on only for the test, so nothing else ever hits them.
#include <glm/glm.hpp>
#include <optional>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

struct ShotTouch {
    glm::vec3 start;
    glm::vec3 end;  // zero if the ray missed the target area, which lies behind the touch area
};

// nullopt: the touch is on the UI, off the touch area, or a camera or area is missing.
std::optional<ShotTouch> CastShotTouch(engine::Camera* ui, engine::Camera* main,
                                       engine::GameObject* toucharea,
                                       engine::GameObject* targetarea, glm::vec2 pointer);

// The shot touch of this frame: a held pointer while input is on, at most one per `interval`
// (a refused touch still counts, so it blocks the next `interval` too), through CastShotTouch.
std::optional<ShotTouch> TakeShotTouch(float now, float& nextTouchTime, float interval,
                                       engine::Camera* ui, engine::Camera* main,
                                       engine::GameObject* toucharea,
                                       engine::GameObject* targetarea);
