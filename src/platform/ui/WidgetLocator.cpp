/*
 * Turns a widget's name into a pixel in steps that each fail with their own reason: find the
 * object, pick a camera for its layer, project its centre and test that against the camera's
 * rectangle. `why` is written only on failure.
 */
#include "platform/ui/WidgetLocator.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace engine {

std::optional<glm::vec2> WidgetScreenCentre(std::string_view name, std::string& why) {
    GameObject* obj = SceneManager::Get().Find(name);
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy()) {
        why = "no active object '" + std::string(name) + "'";
        return std::nullopt;
    }
    Camera* cam = Camera::ForLayer(obj->Layer());
    if (!cam) {
        why = "no camera sees '" + std::string(name) + "' (layer " + std::to_string(obj->Layer()) +
              ")";
        return std::nullopt;
    }
    // Stays in the object's local space until TransformPoint; zero is the object's own position.
    glm::vec3 local{0.0f};
    if (const auto* collider = obj->GetComponent<Collider>()) {
        local = collider->Center();
    }
    const glm::vec3 screen = cam->WorldToScreenPoint(obj->GetTransform().TransformPoint(local));
    const glm::vec4 rect = cam->PixelRect();
    // The edges count as inside; a negative depth fails even when x and y fit.
    const bool inside = screen.x >= rect.x && screen.x <= rect.x + rect.z && screen.y >= rect.y &&
                        screen.y <= rect.y + rect.w && screen.z >= 0.0f;
    if (!inside) {
        why = "'" + std::string(name) + "' is off screen";
        return std::nullopt;
    }
    return glm::vec2(screen.x, screen.y);
}

}  // namespace engine
