#pragma once
// An item or crystal object lying on the field ("gitm", tag "t_itm"), made by dropGameItem and
// DropCrystal. Index is the eGameItem value 0 to 7, or jewelindex (104) for a crystal. Its first
// contact low on the field marks the landing with effect 101, which rides along with it.
//
// Main thread only; the payout destroys it when it falls off an edge.
#include <glm/glm.hpp>
#include <string_view>

#include "field/SnapshotPose.h"
#include "platform/core/Behaviour.h"

namespace engine {
class BinaryReader;
class BinaryWriter;
}  // namespace engine

class DropGameItem : public engine::ComponentT<DropGameItem, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "DropGameItem";
    // A first contact higher than this (on another item, a figure, the walls) gets no mark.
    static constexpr float landmark_y = 3.0f;

    int Index = 0;
    bool m_bInitCollision = true;

    void Birth(int index, const glm::vec3& pos);
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The item's field snapshot record: Index, local position, local Euler angles.
    void Write(engine::BinaryWriter& writer) const;
    // Reads the rest of a record whose index byte the caller has read, and lays the item on
    // the field as Birth does, without a landing mark.
    void Read(engine::BinaryReader& reader, int index);

    // Whether its landing was marked (asked for effect 101; without an effect pool there is
    // no mark to see).
    bool LandingMarked() const { return m_bLandMarked; }

private:
    bool m_bLandMarked = false;
    SnapshotPose m_snapshotPose;
};
