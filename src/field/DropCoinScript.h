#pragma once
// A medal coin ("neo"): laid on the table, dropped from above or restored from the snapshot,
// pushed about until an edge detector pays it out or loses it, then back in the pool. Coins
// are never destroyed; their type is set each time they enter the field.
// Main thread only.
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <string_view>

#include "definitions/Enums.h"
#include "field/SnapshotPose.h"
#include "platform/core/Behaviour.h"

namespace engine {
class BinaryReader;
class BinaryWriter;
class Material;
}  // namespace engine

class DropCoinScript : public engine::ComponentT<DropCoinScript, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "DropCoinScript";

    static constexpr float AniStartMin = 30.0f;
    static constexpr float AniEndMin = 90.0f;
    static constexpr float SafeX = 3.0f;
    static constexpr float SafeY = 0.0f;
    static constexpr float SafeZ = 6.8f;

    bool m_bInitCollision = true;
    float m_fAnimationStartTime = std::numeric_limits<float>::max();
    std::shared_ptr<engine::Material> m_srcmaterial;
    eCoinType m_cointype = eCoinType::eCoinType_def;

    DropCoinScript();
    DropCoinScript(const DropCoinScript& other);

    eCoinType CoinType() const { return m_cointype; }

    // Once, right after the coin object is made from the template.
    void Create();
    void setType();
    void SetTable(const glm::vec3& pos);
    void DropStart(const glm::vec3& pos, eCoinType cointype);
    void DropEnd();
    bool Change5Coin();
    bool ChangeBigCoin();
    void CallbackAniEnd(int);
    // The coin's field snapshot record: type, local position, local Euler angles.
    void Write(engine::BinaryWriter& writer) const;
    // Reads a whole record into this coin (from the pool) and puts it on the field, silent.
    void Read(engine::BinaryReader& reader);

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool changeCoin(eCoinType type, int material, std::string_view clip, int effect);
    void scheduleShine();
    void setMaterial(const std::shared_ptr<engine::Material>& material);

    SnapshotPose m_snapshotPose;
};
