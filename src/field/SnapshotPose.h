#pragma once
// The pose part of a field snapshot record: the object's local position and local Euler
// angles in degrees, six little-endian floats.
//
// Euler angles do not come back bit for bit from a trip through a rotation, so an object keeps
// the angles it was restored with: as long as its rotation is still exactly the one they made,
// it writes those angles again, and a field saved, restored and saved unchanged gives the same
// bytes. Main thread only, like the objects that own it.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class BinaryReader;
class BinaryWriter;
class Transform;
}  // namespace engine

class SnapshotPose {
public:
    void Write(engine::BinaryWriter& writer, const engine::Transform& transform) const;
    void Read(engine::BinaryReader& reader, engine::Transform& transform);

private:
    glm::quat m_restoredRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_restoredEuler{0.0f};
    bool m_restored = false;
};
