/*
 * Sets the camera on the same object so that a design box stays in view. Awake repairs the box
 * size, records the camera's original field of view and calls Apply, which can be called again
 * whenever the screen or safe area changes because it starts from the recorded values.
 */
#include "platform/ui/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/SafeArea.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScreenFit);

ComponentList<ScreenFit>& ScreenFit::All() {
    static ComponentList<ScreenFit> all;
    return all;
}

void ScreenFit::Fields(FieldVisitor& v) {
    v.Field("designSize", m_DesignSize);
}

void ScreenFit::Awake() {
    All().Add(this);
    // Written as a negated test so that NaN is replaced too, not just zero or negative sizes.
    if (!(m_DesignSize.x > 0.0f && m_DesignSize.y > 0.0f)) {
        m_DesignSize = glm::vec2(108.0f, 192.0f);
    }
    // Must be read before Apply overwrites it, or repeated calls would widen an already widened
    // view.
    if (const Camera* cam = GetGameObject()->GetComponent<Camera>(); cam && m_BaseFov < 0.0f) {
        m_BaseFov = cam->FieldOfView();
    }
    Apply();
}

void ScreenFit::Apply() {
    Camera* cam = GetGameObject()->GetComponent<Camera>();
    if (!cam) {
        return;
    }
    const glm::vec4 px = cam->PixelRect();
    if (!(px.z > 0.0f && px.w > 0.0f)) {
        return;
    }
    if (cam->Orthographic()) {
        const glm::vec4 safe = SafeArea::Rect();
        const glm::vec2 screen = Camera::ScreenSize();
        // The size is half the height of the whole screen in camera units, so the box is scaled up
        // by screen over safe pixels. For a 108 by 192 box on 1080 by 1920 with a safe area 1080
        // by 1720, height needs about 107.2 and width 96, so 107.2 is used.
        const float fitHeight = m_DesignSize.y / 2 * screen.y / safe.w;
        const float fitWidth = m_DesignSize.x / 2 * screen.y / safe.z;
        cam->SetOrthographicSize(std::max(fitHeight, fitWidth));
        return;
    }
    const float designAspect = m_DesignSize.x / m_DesignSize.y;
    const float aspect = px.z / px.w;
    const float base = glm::radians(m_BaseFov > 0.0f ? m_BaseFov : 60.0f);
    // Visible width grows with the tangent of the half angle, not with the angle. A 9:16 box on a
    // 1080 by 2340 view gives a factor of about 1.22, which opens 60 degrees to about 70.3.
    const float widen = std::max(1.0f, designAspect / aspect);
    cam->SetFieldOfView(glm::degrees(2.0f * std::atan(std::tan(base / 2) * widen)));
}

}  // namespace engine
