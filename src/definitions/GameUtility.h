#pragma once
// Small stateless helpers over the scene graph, floats and vectors, and four-byte ids.
// A "hierarchy" is an object with all its descendants, itself included, visited depth-first
// with parents before children.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class GameUtility {
public:
    GameUtility() = delete;

    // First object of root's hierarchy named exactly pFindName; root itself can match.
    static engine::GameObject* FindChildObject(engine::GameObject* root, std::string_view pFindName,
                                               bool includeInactive);
    static engine::Transform* FindChildNode(engine::GameObject* root, std::string_view pFindName,
                                            bool includeInactive);
    // The same below the active object the scene finds by name or "/path".
    static engine::GameObject* FindChildObject(std::string_view pRoot, std::string_view pFindName,
                                               bool includeInactive);
    static engine::Transform* FindChildNode(std::string_view pRoot, std::string_view pFindName,
                                            bool includeInactive);
    // Path lookup below root: a child name or "a/b" of child names.
    static engine::GameObject* FindChildObject(engine::GameObject* root,
                                               std::string_view pFindName);

    // Only the first object so named (inactive ones included) changes.
    static void SetChildObjectActive(engine::GameObject* root, std::string_view pFindName, bool b);
    // Every descendant, inactive ones included; root keeps its own flag.
    static void SetOnlyChildActive(engine::GameObject* root, bool b);
    static void SetLayerRecursively(engine::GameObject* root, int layerNumber);
    // Whether any object of root's hierarchy that is active in the hierarchy has a rigid body.
    static bool IsHasRigidBody(engine::GameObject* root);
    // Calms every rigid body on the active objects of root's hierarchy: asleep, no collisions,
    // no gravity.
    static void RigidBodyDisable(engine::GameObject* root);

    // Strict on both sides: a - e < b < a + e.
    static bool fEQUAL(float a, float b, float roundingerror);
    static bool fEQUAL(const glm::vec2& a, const glm::vec2& b, float roundingerror);
    static bool fEQUAL_NOZ(const glm::vec3& a, const glm::vec3& b, float roundingerror);

    // Clockwise angle from v1 to v2 (y up), degrees in [0, 360).
    static float GetAngle2D(float v1x, float v1y, float v2x, float v2y);
    // Angle from a to b turning about +y, degrees in [0, 360).
    static float GetAngle3D(const glm::vec3& a, const glm::vec3& b);
    // -1 when (a x b) points against up, else 1.
    static int AngleDir(const glm::vec3& a, const glm::vec3& b, const glm::vec3& up);

    // Inputs are not masked: a value above 255 spills into the next byte up.
    static uint32_t MAKE_ID(uint32_t id1, uint32_t id2, uint32_t id3, uint32_t id4);
    // The four bytes of id, high byte first, each as one character.
    static std::string GetStringFromID(uint32_t id);
};
