/*
 * Cuts a sprite's unit quad to a frame and adjusts its drawing data to match. ClipQuadToFrame
 * gives the visible part in the sprite's own coordinates, and CropQuad takes that part to shrink
 * the matrix and the atlas region together, so the picture is cut and not squeezed.
 */
#include "platform/ui/SpriteClip.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

std::optional<glm::vec4> ClipQuadToFrame(const glm::mat4& sprite, const glm::mat4& frame) {
    const float det = glm::determinant(glm::mat3(sprite));
    if (!(std::abs(det) > 1e-12f)) {
        return std::nullopt;  // a sprite of no size shows nothing
    }
    const glm::mat4 toSprite = glm::inverse(sprite) * frame;
    glm::vec2 lo(1e30f);
    glm::vec2 hi(-1e30f);
    for (const glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f),
                                   glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, 0.5f)}) {
        // Dropping z here is what projects the frame onto the sprite's plane.
        const glm::vec2 p(toSprite * glm::vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec4 part(std::max(lo.x, -0.5f), std::max(lo.y, -0.5f), std::min(hi.x, 0.5f),
                         std::min(hi.y, 0.5f));
    // Quads that merely touch along an edge have a part of no width or height and count as hidden.
    if (!(part.z > part.x && part.w > part.y)) {
        return std::nullopt;
    }
    return part;
}

void CropQuad(const glm::vec4& part, glm::mat4& quad, glm::vec4& uv) {
    const glm::vec2 size(part.z - part.x, part.w - part.y);
    const glm::vec2 centre((part.x + part.z) * 0.5f, (part.y + part.w) * 0.5f);
    // Multiplied on the right, the crop happens in the unit quad before the sprite's own
    // transform.
    quad = quad * glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f));
    // The region's origin belongs to the corner (-0.5, -0.5). With u 0.2 and width 0.4, a part
    // from x 0 to 0.5 gives u 0.4 and width 0.2.
    uv = glm::vec4(uv.x + (part.x + 0.5f) * uv.z, uv.y + (part.y + 0.5f) * uv.w, uv.z * size.x,
                   uv.w * size.y);
}

}  // namespace engine
