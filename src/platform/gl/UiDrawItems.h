#pragma once
// Draw items for the UI kit's widgets, in the space of the camera that sees them:
// - a sprite is a quad of its size showing its atlas region, tinted by its colour;
// - a label is a quad showing its rasterized text, one line per characterSize, placed by its
//   alignment, rasterized at the pixel size the camera shows it at so it stays sharp (colours:
//   see LabelColoursFor);
// - panels in transition move, scale and fade everything below them as they are drawn; the
//   panels' own transforms are never changed.
// Widgets are always blended; hidden ones, or ones faded out, give no item.
//
// Main thread; reads the scene, changes nothing. GL context current (text and textures load
// on first use).
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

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

// A sprite's atlas region (u, v, width, height) drawn half a texel inside its edges, so that
// filtering at the border never reads the neighbouring picture; a region that is the whole
// texture along an axis is left alone there. Mipmaps reach further: atlases keep a gutter of
// repeated edge pixels around each picture (tools/content/ui_atlas.py).
glm::vec4 InsetRegion(const glm::vec4& uv, glm::ivec2 textureSize);

// How a label's colour reaches the screen. Text in the label's own colour alone is rasterized
// white and tinted as it is drawn, so a colour tween reuses one texture; text with colour
// codes has its colours baked into the texture and only the alpha is left for the draw.
struct LabelColours {
    glm::vec3 raster;
    glm::vec4 tint;
};
LabelColours LabelColoursFor(std::string_view text, const glm::vec4& colour, float alpha);

std::optional<DrawItem> SpriteItem(const UISprite& sprite, const PanelVisual& visual,
                                   GlRenderer& renderer);
// pictureScale: drawable pixels per logical pixel of the picture being drawn.
std::optional<DrawItem> LabelItem(const UILabel& label, const PanelVisual& visual,
                                  const Camera& camera, float pictureScale, GlRenderer& renderer);
// The label's drop shadow: its item again, in the shadow colour, a little down-right and behind.
DrawItem ShadowOf(const DrawItem& labelItem, const UILabel& label, const PanelVisual& visual);

}  // namespace engine
