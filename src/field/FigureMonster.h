#pragma once
// A monster figure: dropped onto the field ("figure", tag "t_fig") by figureDrop, or shown in
// the collection window (BirthForViewer). Its landing blasts the coins around the first contact
// point away, so a figure clears a place for itself.
//
// Main thread only; the payout destroys a field figure when it falls off an edge.
#include <glm/glm.hpp>
#include <string_view>

#include "field/SnapshotPose.h"
#include "platform/core/Behaviour.h"

namespace engine {
class BinaryReader;
class BinaryWriter;
class Transform;
}  // namespace engine

class FigureMonster : public engine::ComponentT<FigureMonster, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "FigureMonster";
    static constexpr float defexp_radius = 12.0f;
    static constexpr float defexp_power = 1200.0f;
    static constexpr int viewerlayer = 9;

    int m_index = 0;
    bool m_bBoss = false;
    bool m_bInitCollision = true;

    int Index() const { return m_index; }
    bool Boss() const { return m_bBoss; }

    void Birth(bool bBoss, int index, const glm::vec3& pos);
    void BirthForViewer(engine::Transform* parent);
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The figure's field snapshot record: index, boss flag, local position, local Euler angles.
    void Write(engine::BinaryWriter& writer) const;
    // Reads the rest of a record whose index byte the caller has read, and lays the figure on
    // the field as Birth does, without the landing blast.
    void Read(engine::BinaryReader& reader, int index);

private:
    SnapshotPose m_snapshotPose;
};
