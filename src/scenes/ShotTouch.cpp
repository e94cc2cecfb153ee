/*
 * Turns a held pointer into the start and aim points of a shot. TakeShotTouch applies the input
 * flag and the rate limit, then CastShotTouch tests the UI first and casts one ray at two areas in
 * turn.
 */
#include "scenes/ShotTouch.h"

#include "definitions/GlobalData.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace {

constexpr uint32_t kUILayerMask = 1u << 9;
constexpr uint32_t kFieldAreaMask = 1u << 8;
constexpr float kUIRayLength = 10000.0f;
constexpr float kFieldRayLength = 1000.0f;

}  // namespace

std::optional<ShotTouch> CastShotTouch(engine::Camera* ui, engine::Camera* main,
                                       engine::GameObject* toucharea,
                                       engine::GameObject* targetarea, glm::vec2 pointer) {
    // A null UI camera skips this test and does not refuse the shot.
    if (ui && engine::Physics::Raycast(ui->ScreenPointToRay(pointer), kUIRayLength, kUILayerMask)) {
        return std::nullopt;
    }
    if (!main || !toucharea || !targetarea) {
        return std::nullopt;
    }
    const engine::Ray ray = main->ScreenPointToRay(pointer);
    engine::RaycastHit hit;
    toucharea->SetActive(true);
    const bool onTouchArea = engine::Physics::Raycast(ray, kFieldRayLength, kFieldAreaMask, hit);
    // Switched off before the result is looked at, so the early return cannot leave the area
    // active.
    toucharea->SetActive(false);
    if (!onTouchArea) {
        return std::nullopt;
    }
    // A miss of the target area keeps the empty hit record.
    engine::RaycastHit aim;
    // The touch area is already off, so it cannot stop this second ray in front of the target.
    targetarea->SetActive(true);
    engine::Physics::Raycast(ray, kFieldRayLength, kFieldAreaMask, aim);
    targetarea->SetActive(false);
    return ShotTouch{hit.point, aim.point};
}

std::optional<ShotTouch> TakeShotTouch(float now, float& nextTouchTime, float interval,
                                       engine::Camera* ui, engine::Camera* main,
                                       engine::GameObject* toucharea,
                                       engine::GameObject* targetarea) {
    if (!engine::Input::PointerHeld() || GlobalData::GetManager()->bInputDisable ||
        now < nextTouchTime) {
        return std::nullopt;
    }
    // With now 3.0 and interval 0.2, the next touch is taken from 3.2; a call at 3.1 returns above
    // without moving the time.
    nextTouchTime = now + interval;
    return CastShotTouch(ui, main, toucharea, targetarea, engine::Input::PointerPosition());
}
