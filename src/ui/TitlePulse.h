#pragma once
// The pulsing title line of the notice windows: the position runs 0 -> 1 -> 0 by the frame's
// time (one second each way) and the colour is the mix of the two colours at it.
#include <glm/glm.hpp>

class TitlePulse {
public:
    TitlePulse() = delete;

    // Moves t by dt towards 1 while dir is set, towards 0 otherwise, turning at the ends.
    static void Step(bool& dir, float& t, float dt);
    static glm::vec4 Color(const glm::vec4& start, const glm::vec4& end, float t);
};
