/*
 * Turns a camera component's scene settings into what drawing and picking need: which cameras take
 * part, their pixel rectangle, and the mapping between world and screen. Awake registers the
 * camera in a shared list and replaces unusable settings with defaults. ActiveCameras filters and
 * sorts that list afresh on each call, and both ForLayer and Main choose from its result. The
 * conversions and matrices are computed on demand from the object's transform, the viewport and
 * the current screen size, so they follow a moved object or resized screen without any update
 * call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/app/Engine.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

ComponentList<Camera>& Camera::All() {
    static ComponentList<Camera> all;
    return all;
}

void Camera::Fields(FieldVisitor& v) {
    v.Field("orthographic", m_Orthographic);
    v.Field("fieldOfView", m_FieldOfView);
    v.Field("orthographicSize", m_OrthographicSize);
    v.Field("nearClipPlane", m_Near);
    v.Field("farClipPlane", m_Far);
    v.Field("depth", m_Depth);
    v.Field("cullingMask", m_CullingMask);
    v.Field("clearFlags", m_ClearFlagsName);
    v.Field("backgroundColor", m_Background);
    v.Field("viewport", m_Viewport);
    v.Field("enabled", m_Enabled);
}

// Runs after the scene fields are read and checks each on its own, so one bad value does not reset
// the others. The range tests are written as a negated condition so that NaN fails them too.
void Camera::Awake() {
    All().Add(this);
    const std::string path = GetGameObject()->Path();
    static const std::pair<const char*, ClearFlags> kFlags[] = {{"skybox", ClearFlags::Skybox},
                                                                {"color", ClearFlags::Color},
                                                                {"depth", ClearFlags::Depth},
                                                                {"nothing", ClearFlags::Nothing}};
    bool known = false;
    for (const auto& [name, flags] : kFlags) {
        if (m_ClearFlagsName == name) {
            m_ClearFlags = flags;
            known = true;
        }
    }
    if (!known) {
        std::fprintf(stderr, "render: camera %s: unknown clearFlags \"%s\"; using skybox\n",
                     path.c_str(), m_ClearFlagsName.c_str());
        m_ClearFlags = ClearFlags::Skybox;
    }
    if (!(m_FieldOfView > 0.0f && m_FieldOfView < 180.0f)) {
        std::fprintf(stderr, "render: camera %s: fieldOfView %g is out of (0, 180); using 60\n",
                     path.c_str(), m_FieldOfView);
        m_FieldOfView = 60.0f;
    }
    if (!(m_OrthographicSize > 0.0f)) {
        std::fprintf(stderr, "render: camera %s: orthographicSize must be above 0; using 5\n",
                     path.c_str());
        m_OrthographicSize = 5.0f;
    }
    // The planes are judged and replaced as a pair: near 5 with far 2 becomes 0.3 and 1000, since
    // keeping one of them could still give an invalid range.
    if (!(m_Near > 0.0f && m_Far > m_Near)) {
        std::fprintf(stderr,
                     "render: camera %s: clip planes %g..%g are not 0 < near < far; "
                     "using 0.3..1000\n",
                     path.c_str(), m_Near, m_Far);
        m_Near = 0.3f;
        m_Far = 1000.0f;
    }
    if (!(m_Viewport.z > 0.0f && m_Viewport.w > 0.0f)) {
        std::fprintf(stderr, "render: camera %s: empty viewport; using the whole screen\n",
                     path.c_str());
        m_Viewport = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    }
}

bool Camera::IsActive() const {
    return m_Enabled && !IsDestroyed() && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

// An invalid pair is ignored as a whole and the previous planes stay in force.
void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (nearPlane > 0.0f && farPlane > nearPlane) {
        m_Near = nearPlane;
        m_Far = farPlane;
    }
}

// The range is checked before the shift, as shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined. Layer 3 tests the mask bit with value 8.
bool Camera::SeesLayer(int layer) const {
    return layer >= 0 && layer < 32 && (CullingMask() & (1u << layer)) != 0;
}

glm::vec2 Camera::ScreenSize() {
    if (Engine* e = Engine::Current()) {
        return glm::vec2(static_cast<float>(e->GetRenderer().ScreenWidth()),
                         static_cast<float>(e->GetRenderer().ScreenHeight()));
    }
    return glm::vec2(1080.0f, 1920.0f);
}

glm::vec4 Camera::PixelRect() const {
    const glm::vec2 s = ScreenSize();
    return glm::vec4(m_Viewport.x * s.x, m_Viewport.y * s.y, m_Viewport.z * s.x,
                     m_Viewport.w * s.y);
}

// Uses the viewport's shape, not the screen's: the left half of a 1080 x 1920 screen gives 540 /
// 1920, about 0.28. A rectangle without height gives 1 to avoid dividing by zero.
float Camera::Aspect() const {
    const glm::vec4 r = PixelRect();
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    const glm::vec4 rect = PixelRect();
    // Maps the viewport to -1..1 with 0 at its centre. In a viewport 1080 wide starting at 0,
    // pixel 810 gives 0.5. Pixels outside it go past 1 and still give a ray.
    const float nx = rect.z > 0.0f ? 2.0f * (pixel.x - rect.x) / rect.z - 1.0f : 0.0f;
    const float ny = rect.w > 0.0f ? 2.0f * (pixel.y - rect.y) / rect.w - 1.0f : 0.0f;
    const Transform& t = GetGameObject()->GetTransform();
    const glm::quat q = t.Rotation();
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    const float aspect = Aspect();
    Ray ray;
    if (m_Orthographic) {
        // Orthographic rays are parallel, so the pixel shifts the origin and the direction stays
        // the same.
        ray.origin = t.Position() + right * (nx * m_OrthographicSize * aspect) +
                     up * (ny * m_OrthographicSize) + forward * m_Near;
        ray.direction = forward;
    } else {
        // Half the view height at distance 1: a field of view of 90 degrees gives 1, and 60 gives
        // about 0.58.
        const float h = std::tan(m_FieldOfView * kDegToRad * 0.5f);
        const glm::vec3 d = forward + right * (nx * h * aspect) + up * (ny * h);
        // d is exactly 1 long along forward, so scaling it by the near distance lands on the near
        // plane. Normalizing it first would pull points off the centre short of that plane.
        ray.origin = t.Position() + d * m_Near;
        ray.direction = glm::normalize(d);
    }
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = GetGameObject()->GetTransform();
    // Undoes the camera's position and rotation, which leaves x to the right, y up and z as the
    // distance along forward. The object's scale plays no part.
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const float aspect = Aspect();
    float nx = 0.0f;
    float ny = 0.0f;
    if (m_Orthographic) {
        nx = local.x / (m_OrthographicSize * aspect);
        ny = local.y / m_OrthographicSize;
    } else if (local.z != 0.0f) {
        const float h = std::tan(m_FieldOfView * kDegToRad * 0.5f);
        nx = local.x / (local.z * h * aspect);
        ny = local.y / (local.z * h);
    }
    const glm::vec4 rect = PixelRect();
    return glm::vec3(rect.x + (nx + 1.0f) * 0.5f * rect.z, rect.y + (ny + 1.0f) * 0.5f * rect.w,
                     local.z);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetGameObject()->GetTransform();
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The camera looks along +z but view space looks down -z, so z is flipped after the inverse
    // pose: a point 5 in front ends up at z -5, with right and up unchanged.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (m_Orthographic) {
        const float h = m_OrthographicSize;
        // The size is half the height, and the width follows from the aspect: size 5 at 1080 x
        // 1920 spans -5..5 vertically and about -2.8..2.8 horizontally.
        return glm::ortho(-h * aspect, h * aspect, -h, h, m_Near, m_Far);
    }
    return glm::perspective(m_FieldOfView * kDegToRad, aspect, m_Near, m_Far);
}

std::vector<Camera*> Camera::ActiveCameras() {
    std::vector<Camera*> out;
    All().ForEach([&](Camera* c) {
        if (c->IsActive()) {
            out.push_back(c);
        }
    });
    // The sort has to be stable so that cameras of equal depth keep the order in which they were
    // added and do not swap between calls.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->m_Depth < b->m_Depth; });
    return out;
}

Camera* Camera::ForLayer(int layer) {
    Camera* best = nullptr;
    for (Camera* c : ActiveCameras()) {
        if (c->SeesLayer(layer)) {
            // The list rises in depth, so the last match wins: if cameras at depths 0 and 1 see
            // the layer and one at 5 does not, the result is the one at 1.
            best = c;
        }
    }
    return best;
}

Camera* Camera::Main() {
    for (Camera* c : ActiveCameras()) {
        if (c->GetGameObject()->CompareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace engine
