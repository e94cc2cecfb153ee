/*
 * Moves a position the caller owns between 0 and 1 and blends two colours by it; 0.9 with dt 0.3
 * stops at 1 and turns.
 */
#include "ui/TitlePulse.h"

void TitlePulse::Step(bool& dir, float& t, float dt) {
    if (dir) {
        t += dt;
        if (t >= 1.0f) {
            t = 1.0f;
            dir = false;
        }
    } else {
        t -= dt;
        if (t <= 0.0f) {
            t = 0.0f;
            dir = true;
        }
    }
}

glm::vec4 TitlePulse::Color(const glm::vec4& start, const glm::vec4& end, float t) {
    return start + (end - start) * t;
}
