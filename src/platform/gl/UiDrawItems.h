#pragma once
// Draw items for the UI kit's widgets, in the space of the camera that sees them:
// - a sprite is a quad of its size showing its atlas region, tinted by its colour;
// - a label is a quad showing its rasterized text (colour runs baked in), one line per
//   characterSize, placed by its alignment, rasterized at the pixel size the camera shows it
//   at so it stays sharp;
// - panels in transition move, scale and fade everything below them as they are drawn; the
//   panels' own transforms are never changed.
// Widgets are always blended; hidden ones, or ones faded out, give no item.
//
// Main thread; reads the scene, changes nothing. GL context current (text and textures load
// on first use).
#include <glm/glm.hpp>
#include <optional>

#include "platform/gl/DrawList.h"

namespace engine {

class Camera;
class GameObject;
class GlRenderer;
class UILabel;
class UISprite;

// Pose and fade that the transitions of the panels above obj (itself included) add on top of
// its world transform: draw at visual.matrix * LocalToWorld.
struct PanelVisual {
    glm::mat4 matrix{1.0f};
    float alpha = 1.0f;
};
PanelVisual PanelVisualOf(const GameObject& obj);

std::optional<DrawItem> SpriteItem(const UISprite& sprite, const PanelVisual& visual,
                                   GlRenderer& renderer);
// pictureScale: drawable pixels per logical pixel of the picture being drawn.
std::optional<DrawItem> LabelItem(const UILabel& label, const PanelVisual& visual,
                                  const Camera& camera, float pictureScale, GlRenderer& renderer);

}  // namespace engine
