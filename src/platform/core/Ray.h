#pragma once
// A ray in world space: cameras make them from screen points, physics casts them.
#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 PointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
