#pragma once
// Keeps a design area whole on every screen shape: on a camera, widens the view so that a box
// of the design's aspect always fits (a tall phone sees more above and below, a tablet more at
// the sides), so what the design placed inside the box is on screen everywhere.
//
// Scene fields: "designSize" (width and height of the box, [108, 192]; for an orthographic
// camera in its units, for a perspective camera only the aspect counts).
//
// What callers may rely on:
// - An orthographic camera's size becomes the least that shows the box inside the safe area;
//   a perspective camera keeps the vertical field of view it woke with where the screen is at
//   least as wide as the box, and opens it so the box's width stays in view where it is
//   narrower (the safe area is not taken off a perspective view: the scene runs behind a notch).
// - Applied at Awake and whenever the screen or safe area changes (UILayoutSystem), before
//   anchors are resolved.
// Main thread only.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/ComponentList.h"

namespace engine {

class ScreenFit : public ComponentT<ScreenFit> {
public:
    static constexpr std::string_view kTypeName = "ScreenFit";

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    void Apply();
    const glm::vec2& DesignSize() const { return m_DesignSize; }

    static ComponentList<ScreenFit>& All();

private:
    glm::vec2 m_DesignSize{108.0f, 192.0f};
    float m_BaseFov = -1.0f;  // copies keep the original's
};

}  // namespace engine
