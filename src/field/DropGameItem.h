#pragma once
// An item or crystal object lying on the field ("gitm", tag "t_itm"), made by dropGameItem and
// DropCrystal. Index is the eGameItem value 0 to 7, or jewelindex (104) for a crystal. Its first
// contact low on the field marks the landing with effect 101, which rides along with it.
//
// Main thread only; the payout destroys it when it falls off an edge.
#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"

class DropGameItem : public engine::ComponentT<DropGameItem, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "DropGameItem";
    // A first contact higher than this (on another item, a figure, the walls) gets no mark.
    static constexpr float landmark_y = 3.0f;

    int Index = 0;
    bool m_bInitCollision = true;

    void Birth(int index, const glm::vec3& pos);
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Whether its landing was marked (asked for effect 101; without an effect pool there is
    // no mark to see).
    bool LandingMarked() const { return m_bLandMarked; }

private:
    bool m_bLandMarked = false;
};
