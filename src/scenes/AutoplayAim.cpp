/*
 * Works out where shots go by casting camera rays through screen points onto two boxes, the touch
 * area for the start and the target area for the aim. A constructor fills a row of samples across
 * the touch area, or copies the row from Memory when its key still matches. The reverse questions,
 * which screen point or start x belongs to a rail x, are answered by interpolating in that row.
 * LeadX combines this with the target's walk and the flight time, and LeadPoint turns its answer
 * into a screen point. An empty row means that no rail x can be reached.
 */
#include "scenes/AutoplayAim.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "field/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "scenes/AutoplayBot.h"
#include "scenes/SceneGameWithPuzzle.h"

namespace {

// Where a ray first meets an object's box collider (in the object's space), or nullopt.
std::optional<glm::vec3> RayMeetsBox(const engine::Ray& ray, const engine::GameObject& obj) {
    // An object without a collider counts as a unit cube around its origin; KeyOf uses the same
    // default.
    glm::vec3 center(0.0f);
    glm::vec3 size(1.0f);
    if (const auto* box = obj.GetComponent<engine::BoxCollider>()) {
        center = box->Center();
        size = box->Size();
    }
    const glm::mat4 toLocal = obj.GetTransform().WorldToLocal();
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f)) - center;
    // In the object's space the box is aligned to the axes, whatever the object's rotation. The 0
    // as fourth component keeps the translation out of the direction.
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = 0.5f * size;
    // Starting at 0 rejects a box that lies wholly behind the ray; a ray that starts inside the
    // box meets it at its own origin.
    float tmin = 0.0f;
    float tmax = 1e9f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces would divide by almost zero. It misses if it runs
        // outside them; otherwise this axis sets no limit.
        if (std::abs(d[axis]) < 1e-9f) {
            if (std::abs(o[axis]) > half[axis]) {
                return std::nullopt;
            }
            continue;
        }
        // Distances at which the ray crosses the two faces of this axis. With half 1, origin -3
        // and direction 1 they are 2 and 4. The ray is in the box where the spans of all axes
        // overlap, so tmin ends as the entry point.
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        if (tmin > tmax) {
            return std::nullopt;
        }
    }
    const glm::vec3 local = o + tmin * d + center;
    return glm::vec3(obj.GetTransform().LocalToWorld() * glm::vec4(local, 1.0f));
}

}  // namespace

float AutoplayAim::PredictX(const Target& target, float t) {
    float x = target.x + target.velocityX * t;
    if (target.turnX) {
        const float turn = *target.turnX;
        // Past the turning point it walks back by as much as it overshot.
        if ((target.velocityX < 0.0f && x < turn) || (target.velocityX > 0.0f && x > turn)) {
            // Mirrors x at the turn: from 1 at speed 2 with the turn at 3, after 2 s the plain sum
            // is 5 and the result 1. Only one turn is taken into account.
            x = 2.0f * turn - x;
        }
    }
    return x;
}

float AutoplayAim::FlightSeconds(float startX, float railX) {
    const glm::vec3 start(startX, GameManager::shotstarty, GameManager::shotstartz);
    const glm::vec3 aim(railX, GameManager::shotendy, GameManager::mon_startz);
    return glm::length(aim - start) / GameManager::shotpower;
}

std::optional<glm::vec3> AutoplayAim::hitBox(bool touchArea, glm::vec2 screen) const {
    const engine::Camera* cam = m_scene.MainCamera();
    const engine::GameObject* area =
        touchArea ? m_scene.m_toucharea.Get() : m_scene.m_targetarea.Get();
    if (!cam || !area) {
        return std::nullopt;
    }
    return RayMeetsBox(cam->ScreenPointToRay(screen), *area);
}

std::optional<AutoplayAim::Shot> AutoplayAim::ShotFrom(glm::vec2 screen) const {
    const auto start = hitBox(true, screen);
    // The same screen point is cast on both areas; the target area is tried only when the touch
    // area was hit.
    const auto aim = start ? hitBox(false, screen) : std::nullopt;
    if (!start || !aim) {
        return std::nullopt;
    }
    return Shot{start->x, aim->x};
}

AutoplayAim::AutoplayAim(const SceneGameWithPuzzle& scene) : m_scene(scene) {
    sampleRow();
}

AutoplayAim::AutoplayAim(const SceneGameWithPuzzle& scene, Memory& memory) : m_scene(scene) {
    std::optional<Memory::Key> key = KeyOf(scene);
    // Two empty optionals compare equal, so the key itself is tested too; a scene that lacks the
    // camera or an area must not reuse a row.
    if (key && memory.m_key == key) {
        m_row = memory.m_row;
        return;
    }
    sampleRow();
    memory.m_key = key;
    memory.m_row = m_row;
}

std::optional<AutoplayAim::Memory::Key> AutoplayAim::KeyOf(const SceneGameWithPuzzle& scene) {
    const engine::Camera* cam = scene.MainCamera();
    const engine::GameObject* touch = scene.m_toucharea.Get();
    const engine::GameObject* target = scene.m_targetarea.Get();
    if (!cam || !touch || !target) {
        return std::nullopt;
    }
    // The same boxes RayMeetsBox and TouchAreaPoint take (the default without a collider).
    auto box = [](const engine::GameObject& obj, glm::vec3& center, glm::vec3& size) {
        center = glm::vec3(0.0f);
        size = glm::vec3(1.0f);
        if (const auto* b = obj.GetComponent<engine::BoxCollider>()) {
            center = b->Center();
            size = b->Size();
        }
    };
    // Whatever the sampling depends on must be part of the key. If an input were left out, a
    // change to it would go unnoticed and the bot would aim with an outdated row.
    Memory::Key key;
    key.camera = cam->InstanceId();
    key.touchArea = touch->InstanceId();
    key.targetArea = target->InstanceId();
    // A version moves with every change of the transform or of an ancestor.
    key.cameraPose = cam->GetGameObject()->GetTransform().Version();
    key.touchPose = touch->GetTransform().Version();
    key.targetPose = target->GetTransform().Version();
    key.orthographic = cam->Orthographic();
    key.fieldOfView = cam->FieldOfView();
    key.orthographicSize = cam->OrthographicSize();
    key.nearPlane = cam->NearClipPlane();
    key.viewport = cam->Viewport();
    key.screen = engine::Camera::ScreenSize();
    box(*touch, key.touchCenter, key.touchSize);
    box(*target, key.targetCenter, key.targetSize);
    return key;
}

void AutoplayAim::sampleRow() {
    for (int i = 0; i < kSamples; ++i) {
        // Runs from -1 to 1 in steps of 0.125 for 17 samples; sample 8 is the middle, 0.
        const float u = -1.0f + 2.0f * static_cast<float>(i) / (kSamples - 1);
        const auto at = AutoplayBot::TouchAreaPoint(m_scene, u);
        const auto shot = at ? ShotFrom(*at) : std::nullopt;
        if (!shot) {
            // The row is kept whole or not at all: one sample that gives no shot empties it, and
            // every search in it then fails.
            m_row.clear();
            return;
        }
        m_row.push_back({*at, *shot});
    }
}

int AutoplayAim::segmentFor(float railX) const {
    // Written as i + 1 < size because size - 1 would wrap around on an empty row.
    for (size_t i = 0; i + 1 < m_row.size(); ++i) {
        const float lo = std::min(m_row[i].shot.railX, m_row[i + 1].shot.railX);
        const float hi = std::max(m_row[i].shot.railX, m_row[i + 1].shot.railX);
        // The rail x may rise or fall along the row, hence the min and max. Segments of almost no
        // width are skipped, which keeps the division in ScreenPointFor away from zero. On a
        // shared sample the first segment wins.
        if (railX < lo || railX > hi || hi - lo < 1e-6f) {
            continue;
        }
        return static_cast<int>(i);
    }
    return -1;
}

std::optional<glm::vec2> AutoplayAim::ScreenPointFor(float railX) const {
    // The rail x moves one way along the row and nearly in proportion: find the two samples
    // around railX, go between them in proportion, then correct once by the shot there.
    const int i = segmentFor(railX);
    if (i < 0) {
        return std::nullopt;
    }
    const Sample& a = m_row[static_cast<size_t>(i)];
    const Sample& b = m_row[static_cast<size_t>(i) + 1];
    float f = (railX - a.shot.railX) / (b.shot.railX - a.shot.railX);
    glm::vec2 p = a.screen + f * (b.screen - a.screen);
    if (const auto shot = ShotFrom(p)) {
        const float slope = (b.shot.railX - a.shot.railX);
        // With samples at rail x 2 and 4 and 3 wanted, f starts at 0.5; if the shot there lands at
        // 2.8, f grows by 0.2 / 2 to 0.6. The clamp keeps the point between the two samples. If
        // the trial point gives no shot, the first estimate stands.
        f = std::clamp(f + (railX - shot->railX) / slope, 0.0f, 1.0f);
        p = a.screen + f * (b.screen - a.screen);
    }
    return p;
}

float AutoplayAim::startXFor(float railX) const {
    for (size_t i = 0; i + 1 < m_row.size(); ++i) {
        const Shot& a = m_row[i].shot;
        const Shot& b = m_row[i + 1].shot;
        // The product is zero or negative exactly when railX lies between the two samples or on
        // one of them, whichever way the row runs.
        if ((railX - a.railX) * (railX - b.railX) <= 0.0f && a.railX != b.railX) {
            return a.startX + (railX - a.railX) / (b.railX - a.railX) * (b.startX - a.startX);
        }
    }
    // Without a matching segment the shot is taken to fly straight ahead, starting at the x it
    // aims at.
    return railX;
}

std::optional<float> AutoplayAim::LeadX(const Target& target, float delay) const {
    // A few rounds of: where will it be when a shot aimed there arrives?
    float x = target.x;
    for (int i = 0; i < 4; ++i) {
        // ScreenPointFor(x) has a point exactly when a segment spans x; the point is not needed.
        if (segmentFor(x) < 0) {
            return std::nullopt;  // out of the finger's reach
        }
        // Each round predicts from the target's present place and only the flight time is refined,
        // so errors do not add up. With x 0, speed 1, no delay and a flight of 0.5 s, the first
        // round gives 0.5 and the next uses the flight time to 0.5.
        x = PredictX(target, delay + FlightSeconds(startXFor(x), x));
    }
    // The x of the last round has not been checked for reach; LeadPoint can still return nullopt
    // when ScreenPointFor finds no segment for it.
    return x;
}

std::optional<glm::vec2> AutoplayAim::LeadPoint(const Target& target, float delay) const {
    const auto x = LeadX(target, delay);
    return x ? ScreenPointFor(*x) : std::nullopt;
}
