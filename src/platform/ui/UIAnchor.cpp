/*
 * Places an object at a point of the safe area as seen by the orthographic camera for its layer.
 * Awake turns the anchor name into a point from -1 to 1 on each axis, and Resolve maps that point
 * into camera units, adds the offset and writes the world position. Resolve starts from the
 * current camera and insets each time, so repeated calls do not accumulate.
 */
#include "platform/ui/UIAnchor.h"

#include <array>
#include <cstdio>
#include <utility>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/SafeArea.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIAnchor);

namespace {

constexpr std::array<std::pair<std::string_view, glm::vec2>, 9> kAnchors{{
    {"center", {0, 0}},
    {"top", {0, 1}},
    {"bottom", {0, -1}},
    {"left", {-1, 0}},
    {"right", {1, 0}},
    {"topLeft", {-1, 1}},
    {"topRight", {1, 1}},
    {"bottomLeft", {-1, -1}},
    {"bottomRight", {1, -1}},
}};

}  // namespace

ComponentList<UIAnchor>& UIAnchor::All() {
    static ComponentList<UIAnchor> all;
    return all;
}

void UIAnchor::Fields(FieldVisitor& v) {
    v.Field("anchor", m_AnchorName);
    v.Field("offset", m_Offset);
}

void UIAnchor::Awake() {
    All().Add(this);
    bool known = false;
    for (const auto& [name, point] : kAnchors) {
        if (name == m_AnchorName) {
            m_Point = point;
            known = true;
        }
    }
    if (!known) {
        std::fprintf(stderr, "ui: anchor on %s: unknown anchor \"%s\"; using the centre\n",
                     GetGameObject()->Path().c_str(), m_AnchorName.c_str());
        m_Point = glm::vec2(0.0f);
    }
    Resolve();
    // Set after Resolve, which clears it on success, so that the next layout pass places the
    // widget again once other cameras have woken.
    m_Pending = true;
}

void UIAnchor::SetAnchor(const glm::vec2& point, const glm::vec2& offset) {
    // The point is held inside the safe area, but the offset is not limited and may carry the
    // widget out of it.
    m_Point = glm::clamp(point, glm::vec2(-1.0f), glm::vec2(1.0f));
    m_Offset = offset;
    Resolve();
}

glm::vec4 UIAnchor::SafeRectUnits(float halfHeight, float aspect) {
    const glm::vec2 screen = Camera::ScreenSize();
    const glm::vec4 in = SafeArea::Insets();
    // Twice the half height spans the screen's height: a half height of 96 on 1920 pixels makes
    // 0.1 units per pixel, so a top inset of 100 pixels puts the upper edge at 86.
    const float perPixel = 2.0f * halfHeight / screen.y;
    const float halfWidth = halfHeight * aspect;
    return glm::vec4(-halfWidth + in.x * perPixel, -halfHeight + in.w * perPixel,
                     halfWidth - in.z * perPixel, halfHeight - in.y * perPixel);
}

bool UIAnchor::Resolve() {
    GameObject* self = GetGameObject();
    Camera* cam = self ? Camera::ForLayer(self->Layer()) : nullptr;
    if (!cam || !cam->Orthographic()) {
        return false;
    }
    // Cleared only once a usable camera is found; until then the widget stays pending.
    m_Pending = false;
    const glm::vec4 r = SafeRectUnits(cam->OrthographicSize(), cam->Aspect());
    const glm::vec2 centre((r.x + r.z) / 2, (r.y + r.w) / 2);
    const glm::vec2 half((r.z - r.x) / 2, (r.w - r.y) / 2);
    // With y running from -96 to 86, the centre is -5 and the half height 91, so a point of 1
    // lands on 86 and an offset of -10 moves it to 76.
    const glm::vec2 place = centre + m_Point * half + m_Offset;
    Transform& camT = cam->GetGameObject()->GetTransform();
    Transform& t = self->GetTransform();
    // Depth is taken in camera space, so the widget moves across the view without coming nearer or
    // going further, even under a turned camera.
    const float depth = camT.InverseTransformPoint(t.Position()).z;
    t.SetPosition(camT.TransformPoint(glm::vec3(place, depth)));
    return true;
}

}  // namespace engine
