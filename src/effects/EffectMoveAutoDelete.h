#pragma once
// Stand-in until the effect pool is built: nothing hands one out yet (PopEffect gives none).
#include <glm/vec3.hpp>

class EffectMoveAutoDelete {
public:
    void SetStart(bool /*bMove*/, float /*x*/) {}
    void SetStartBottom(const glm::vec3& /*pos*/) {}
};
