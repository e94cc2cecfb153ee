#pragma once
// Pins a widget to an edge, a corner or the centre of the safe area, as the orthographic camera
// that draws its layer shows the screen.
//
// Scene fields: "anchor" (one of "center", "top", "bottom", "left", "right", "topLeft",
// "topRight", "bottomLeft", "bottomRight"; "center"), "offset" (camera units from the anchor
// point to the widget's origin, [0, 0]).
//
// What callers may rely on:
// - The widget's position across the screen is set when it wakes, again at the UI step of that
//   frame (so cameras that woke after it have been fitted), and whenever the screen size or the
//   safe area changes (UILayoutSystem); its depth along the camera's axis is kept.
//   Anything else that moves the object between changes is overwritten at the next change, so
//   anchor a group and animate what is inside it.
// - Without an orthographic camera for its layer the anchor leaves the object where it is.
// Main thread only.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/ComponentList.h"

namespace engine {

class UIAnchor : public ComponentT<UIAnchor> {
public:
    static constexpr std::string_view kTypeName = "UIAnchor";

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    // Moves the object to its anchored place now. False when no camera shows its layer.
    bool Resolve();
    // Woke since the last layout pass.
    bool IsPending() const { return m_Pending; }

    // The fraction of the safe area (-1..1 each way) the anchor names.
    glm::vec2 AnchorPoint() const { return m_Point; }
    const glm::vec2& Offset() const { return m_Offset; }
    void SetAnchor(const glm::vec2& point, const glm::vec2& offset);

    // Camera-space rectangle (x min, y min, x max, y max) of the safe area for an orthographic
    // camera of the given half height and aspect.
    static glm::vec4 SafeRectUnits(float halfHeight, float aspect);

    static ComponentList<UIAnchor>& All();

private:
    std::string m_AnchorName = "center";
    glm::vec2 m_Point{0.0f};
    glm::vec2 m_Offset{0.0f};
    bool m_Pending = true;
};

}  // namespace engine
