#pragma once
// Clipping of a sprite to the rectangle of another (its frame): only the part of the sprite that
// lies inside the frame is drawn. Used where pictures slide in or out behind an edge (the
// puzzle's jewels and door).
//
// Both rectangles are given as the matrices that map the unit quad (-0.5..0.5 on x and y) to
// world space. The frame is projected onto the sprite's plane along the sprite's normal, so the
// two need only be parallel, not in the same plane. The cut is exact while the sprite is square
// to its frame; a turned sprite (a spinning jewel) is cut at the frame's bounding box in its own
// axes. Pure function; any thread.
#include <glm/glm.hpp>
#include <optional>

namespace engine {

// The shown part of the sprite as (x0, y0, x1, y1) in its unit quad, or nothing when no part
// of it lies inside the frame.
std::optional<glm::vec4> ClipQuadToFrame(const glm::mat4& sprite, const glm::mat4& frame);

// The quad matrix and atlas region (u, v, width, height) that draw only `part` of a sprite.
void CropQuad(const glm::vec4& part, glm::mat4& quad, glm::vec4& uv);

}  // namespace engine
