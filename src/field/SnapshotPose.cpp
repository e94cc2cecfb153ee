/*
 * Writes and reads a pose as position first, then angles; Write and Read must keep the same order.
 * Read also stores what Write needs to recognise an object that has not turned since.
 */
#include "field/SnapshotPose.h"

#include <cstring>

#include "platform/core/Transform.h"
#include "platform/storage/BinaryStream.h"

namespace {

// Compares bytes, not values: 0 and -0 differ here, though == calls them equal.
bool SameBits(const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void WriteVec3(engine::BinaryWriter& w, const glm::vec3& v) {
    w.WriteFloat(v.x);
    w.WriteFloat(v.y);
    w.WriteFloat(v.z);
}

glm::vec3 ReadVec3(engine::BinaryReader& r) {
    const float x = r.ReadFloat();
    const float y = r.ReadFloat();
    const float z = r.ReadFloat();
    return {x, y, z};
}

}  // namespace

void SnapshotPose::Write(engine::BinaryWriter& writer, const engine::Transform& transform) const {
    WriteVec3(writer, transform.LocalPosition());
    const bool unturned = m_restored && SameBits(transform.LocalRotation(), m_restoredRotation);
    // Adding +0 turns a -0 angle into +0: an unturned object writes plain zero bytes.
    WriteVec3(writer, unturned ? m_restoredEuler : transform.LocalEulerAngles() + 0.0f);
}

void SnapshotPose::Read(engine::BinaryReader& reader, engine::Transform& transform) {
    transform.SetLocalPosition(ReadVec3(reader));
    m_restoredEuler = ReadVec3(reader);
    transform.SetLocalEulerAngles(m_restoredEuler);
    // Taken back from the transform after the angles are set, so Write compares against the exact
    // rotation the transform holds.
    m_restoredRotation = transform.LocalRotation();
    m_restored = true;
}
