#pragma once
// The game's way into the physics world of the running engine: queries and global settings.
// With no engine (or before its world exists) queries find nothing and settings are ignored
// with a note on stderr. Queries see every change made so far this frame (objects activated or
// moved by code just before the call included). Main thread only; never from inside a
// KinematicMover.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Ray.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    RigidBody* rigidbody = nullptr;  // the collider's body, nullptr for a static collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

enum class QueryTriggers { Collide, Ignore };

class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kInfinity = 1.0e6f;

    // Closest collider along the ray within maxDistance whose layer is in layerMask
    // (bit 1 << layer). Triggers are hit unless told otherwise. A zero direction hits nothing.
    static bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    // Colliders touching or inside the sphere, in a stable order (creation order).
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);

    // Global settings. Each maps onto Bullet in one place, PhysicsWorld::ApplySettings.
    static void SetGravity(const glm::vec3& gravity);
    static glm::vec3 Gravity();
    // Relative speed below which contacts do not bounce.
    static void SetBounceThreshold(float speed);
    // Kinetic energy per unit of mass below which a body may fall asleep.
    static void SetSleepThreshold(float energyPerMass);
    static void SetSolverIterationCount(int iterations);
    // The fixed step of the game tick (the engine's fixed delta time).
    static void SetFixedDeltaTime(float seconds);
    // Pairs of these layers neither touch nor report contacts (rays ignore this).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Seconds simulated by the world since it was made (advances by the fixed step).
    static double SimulationTime();
};

}  // namespace engine
