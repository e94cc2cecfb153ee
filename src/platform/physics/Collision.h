#pragma once
// What a contact callback receives. Built after the physics step from the contact points of
// the step in which the two colliders first touched; valid only during the callback (copy what
// you keep). The pointers stay valid until the end of the frame, as destruction is deferred.
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    glm::vec3 point{0.0f};    // world space, between the two surfaces
    glm::vec3 normal{0.0f};   // unit, from the other collider toward the receiving one
    float separation = 0.0f;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    RigidBody* rigidbody = nullptr;    // the other collider's body, nullptr when it is static
    // At least one point for a solid contact; sorted by separation, deepest first.
    std::vector<ContactPoint> contacts;
    // The receiver's velocity minus the other's, at the start of the step they met in.
    glm::vec3 relativeVelocity{0.0f};

    size_t ContactCount() const { return contacts.size(); }
    const ContactPoint& GetContact(size_t i) const { return contacts[i]; }
};

}  // namespace engine
