#pragma once
// A view of the scene: perspective or orthographic, looking along its object's forward (+z)
// with +y up and +x to the right of the screen, drawing the layers of its culling mask into a
// rectangle of the screen, in depth order.
//
// Scene fields: "orthographic" (bool, false), "fieldOfView" (vertical degrees, 60),
// "orthographicSize" (half the view height in world units, 5), "nearClipPlane" (0.3),
// "farClipPlane" (1000), "depth" (draw order, lower first, 0), "cullingMask" (int bit mask of
// layers, -1 for all), "clearFlags" ("skybox", "color", "depth" or "nothing"; "skybox" clears
// to the background colour too), "backgroundColor" (RGBA), "viewport" (x, y, width, height as
// fractions of the screen, [0, 0, 1, 1]), "enabled" (bool, true).
//
// What callers may rely on:
// - Screen points are pixels of the logical screen (--screen), origin bottom-left, as the
//   pointer reports them. ScreenPointToRay starts on the near plane; WorldToScreenPoint is its
//   inverse (z = distance in front of the camera).
// - A camera takes part (IsActive, ActiveCameras) while it is enabled and its object is active.
// Main thread only.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ray.h"
#include "platform/render/ComponentList.h"

namespace engine {

enum class ClearFlags { Skybox, Color, Depth, Nothing };

class Camera : public ComponentT<Camera> {
public:
    static constexpr std::string_view kTypeName = "Camera";

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsActive() const;

    bool Orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool ortho) { m_Orthographic = ortho; }
    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float OrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    float NearClipPlane() const { return m_Near; }
    float FarClipPlane() const { return m_Far; }
    void SetClipPlanes(float nearPlane, float farPlane);
    float Depth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    uint32_t CullingMask() const { return static_cast<uint32_t>(m_CullingMask); }
    void SetCullingMask(uint32_t mask) { m_CullingMask = static_cast<int>(mask); }
    bool SeesLayer(int layer) const;
    ClearFlags GetClearFlags() const { return m_ClearFlags; }
    const glm::vec4& BackgroundColor() const { return m_Background; }
    void SetBackgroundColor(const glm::vec4& c) { m_Background = c; }
    const glm::vec4& Viewport() const { return m_Viewport; }
    void SetViewport(const glm::vec4& rect) { m_Viewport = rect; }

    // The viewport in pixels (x, y, width, height) for the current screen size.
    glm::vec4 PixelRect() const;
    float Aspect() const;
    Ray ScreenPointToRay(const glm::vec2& pixel) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // World to view space in the renderer's convention (view space looks down -z).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // Active cameras, lowest depth first (ties in creation order).
    static std::vector<Camera*> ActiveCameras();
    // The active camera with the highest depth that sees the layer, or nullptr.
    static Camera* ForLayer(int layer);
    // The first active camera tagged "MainCamera", or nullptr.
    static Camera* Main();

    // The logical screen size of the running engine (1080 x 1920 without one).
    static glm::vec2 ScreenSize();

private:
    static ComponentList<Camera>& All();

    bool m_Orthographic = false;
    float m_FieldOfView = 60.0f;
    float m_OrthographicSize = 5.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    float m_Depth = 0.0f;
    int m_CullingMask = -1;
    ClearFlags m_ClearFlags = ClearFlags::Skybox;
    std::string m_ClearFlagsName = "skybox";
    glm::vec4 m_Background{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 m_Viewport{0.0f, 0.0f, 1.0f, 1.0f};
    bool m_Enabled = true;
};

}  // namespace engine
