#include "platform/gl/UiDrawItems.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/ui/SpriteClip.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"

namespace engine {
namespace {

constexpr float kFadedOut = 0.004f;

// Font sizes used for labels: every size up to 16, then steps of about 6 %, so labels whose
// on-screen size drifts (a perspective camera, a scaling panel) reuse a few textures.
int QuantizeFontSize(float pixels) {
    if (!(pixels > 0.0f)) {
        return 0;
    }
    if (pixels <= 16.0f) {
        return std::max(4, static_cast<int>(std::lround(pixels)));
    }
    const float step = std::log(1.06f);
    const float q = std::exp(std::round(std::log(pixels) / step) * step);
    return std::min(512, static_cast<int>(std::lround(q)));
}

// Logical-screen pixels per world unit where `at` is seen by the camera.
float PixelsPerWorldUnit(const Camera& camera, const glm::vec3& at) {
    const float viewportPixels = camera.PixelRect().w;
    if (camera.Orthographic()) {
        return viewportPixels / (2.0f * std::max(1e-4f, camera.OrthographicSize()));
    }
    const Transform& t = camera.GetGameObject()->GetTransform();
    const float depth = std::max(camera.NearClipPlane(), glm::dot(at - t.Position(), t.Forward()));
    const float half = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    return viewportPixels / (2.0f * depth * std::max(1e-4f, half));
}

}  // namespace

glm::vec4 InsetRegion(const glm::vec4& uv, glm::ivec2 textureSize) {
    if (textureSize.x <= 0 || textureSize.y <= 0) {
        return uv;
    }
    const glm::vec2 texel = 1.0f / glm::vec2(textureSize);
    glm::vec4 out = uv;
    // Along each axis where the region is a part of the texture and wider than one texel.
    for (int a = 0; a < 2; ++a) {
        const float size = uv[a + 2];
        if (std::abs(size) < 1.0f - texel[a] * 0.5f && std::abs(size) > texel[a] * 1.5f) {
            const float half = std::copysign(texel[a] * 0.5f, size);
            out[a] += half;
            out[a + 2] -= 2.0f * half;
        }
    }
    return out;
}

LabelColours LabelColoursFor(std::string_view text, const glm::vec4& colour, float alpha) {
    // No code can ask for a negative colour: runs that keep it are in the label's own colour.
    const glm::vec4 own(-1.0f, -1.0f, -1.0f, 1.0f);
    const auto runs = ParseColorRuns(text, own);
    const bool plain = std::all_of(runs.begin(), runs.end(), [&](const TextRun& r) {
        return glm::vec3(r.color) == glm::vec3(own);
    });
    if (plain) {
        return {glm::vec3(1.0f), glm::vec4(glm::vec3(colour), alpha)};
    }
    return {glm::vec3(colour), glm::vec4(1.0f, 1.0f, 1.0f, alpha)};
}

PanelVisual PanelVisualOf(const GameObject& obj) {
    PanelVisual v;
    for (const GameObject* g = &obj; g; g = g->Parent()) {
        const UIPanel* panel = g->GetComponent<UIPanel>();
        if (!panel) {
            continue;
        }
        v.alpha *= panel->VisualAlpha();
        const glm::vec3 offset = panel->VisualOffset();
        const float scale = panel->VisualScale();
        if (offset == glm::vec3(0.0f) && scale == 1.0f) {
            continue;
        }
        // The panel drawn moved by the offset (in its parent's space) and scaled about itself.
        const Transform& t = g->GetTransform();
        const glm::mat4 parent =
            g->Parent() ? g->Parent()->GetTransform().LocalToWorld() : glm::mat4(1.0f);
        const glm::mat4 shown =
            parent * glm::translate(glm::mat4(1.0f), t.LocalPosition() + offset) *
            glm::mat4_cast(t.LocalRotation()) * glm::scale(glm::mat4(1.0f), t.LocalScale() * scale);
        // Outer panels apply after inner ones.
        v.matrix = shown * glm::inverse(t.LocalToWorld()) * v.matrix;
    }
    return v;
}

std::optional<DrawItem> SpriteItem(const UISprite& sprite, const PanelVisual& visual,
                                   GlRenderer& renderer) {
    const glm::vec4 colour = sprite.GetColor() * glm::vec4(1, 1, 1, visual.alpha);
    if (!sprite.IsShown() || colour.a < kFadedOut) {
        return std::nullopt;
    }
    DrawItem item;
    item.mesh = PrimitiveShape::Quad;
    item.shading = Shading::Unlit;
    item.transparent = true;
    item.colour = colour;
    if (const auto& tex = sprite.GetTexture(); tex && tex->IsValid()) {
        item.texture = &renderer.Textures().Get(tex->Path());
    }
    glm::vec4 uv = sprite.UVRect();
    if (item.texture) {
        uv = InsetRegion(uv, {item.texture->Width(), item.texture->Height()});
    }
    item.model = visual.matrix * sprite.GetTransform().LocalToWorld() *
                 glm::scale(glm::mat4(1.0f), glm::vec3(sprite.Size(), 1.0f));
    if (const GameObject* frameObj = sprite.ClipFrame()) {
        const auto* frame = frameObj->GetComponent<UISprite>();
        if (frame) {
            const glm::mat4 frameQuad = PanelVisualOf(*frameObj).matrix *
                                        frameObj->GetTransform().LocalToWorld() *
                                        glm::scale(glm::mat4(1.0f), glm::vec3(frame->Size(), 1.0f));
            const auto part = ClipQuadToFrame(item.model, frameQuad);
            if (!part) {
                return std::nullopt;
            }
            CropQuad(*part, item.model, uv);
        }
    }
    item.mainTexScaleOffset = {uv.z, uv.w, uv.x, uv.y};
    return item;
}

std::optional<DrawItem> LabelItem(const UILabel& label, const PanelVisual& visual,
                                  const Camera& camera, float pictureScale, GlRenderer& renderer) {
    const glm::vec4 colour = label.GetColor();
    const float alpha = colour.a * visual.alpha;
    const GameObject* obj = label.GetGameObject();
    if (!obj || !obj->ActiveInHierarchy() || label.ShownText().empty() || alpha < kFadedOut ||
        !(label.ShownCharacterSize() > 0.0f)) {
        return std::nullopt;
    }
    const Transform& t = obj->GetTransform();
    const float unitsToPixels =
        PixelsPerWorldUnit(camera, t.Position()) * pictureScale * std::abs(t.LossyScale().y);
    TextRasterizer& text = renderer.Text();
    // A font size whose line height is the character size on screen.
    const float wantLine = label.ShownCharacterSize() * unitsToPixels;
    const int probe = text.LineHeight(100);
    if (probe <= 0) {
        return std::nullopt;  // no font: said once already
    }
    const int fontSize = QuantizeFontSize(wantLine * 100.0f / static_cast<float>(probe));
    const int lineHeight = fontSize > 0 ? text.LineHeight(fontSize) : 0;
    if (lineHeight <= 0) {
        return std::nullopt;
    }
    const float unitsPerTexel = label.ShownCharacterSize() / static_cast<float>(lineHeight);
    const int maxWidth =
        label.ShownMaxWidth() > 0.0f
            ? std::max(1, static_cast<int>(std::lround(label.ShownMaxWidth() / unitsPerTexel)))
            : 0;
    const auto align = label.Alignment() == TextAlignment::Left    ? TextRasterizer::Align::Left
                       : label.Alignment() == TextAlignment::Right ? TextRasterizer::Align::Right
                                                                   : TextRasterizer::Align::Center;
    const LabelColours colours = LabelColoursFor(label.ShownText(), colour, alpha);
    // About a sixteenth of the line, at least a texel.
    const int outline = label.Outline() ? std::max(1, lineHeight / 16) : 0;
    const GlTexture* tex =
        text.Get(label.ShownText(), fontSize, colours.raster, maxWidth, align, outline);
    if (!tex) {
        return std::nullopt;
    }
    const glm::vec2 size =
        glm::vec2(static_cast<float>(tex->Width()), static_cast<float>(tex->Height())) *
        unitsPerTexel;
    float x = 0.0f;
    if (label.Alignment() == TextAlignment::Left) {
        x = size.x * 0.5f;
    } else if (label.Alignment() == TextAlignment::Right) {
        x = -size.x * 0.5f;
    }
    DrawItem item;
    item.mesh = PrimitiveShape::Quad;
    item.shading = Shading::Unlit;
    item.transparent = true;
    item.texture = tex;
    item.colour = colours.tint;
    item.model = visual.matrix * t.LocalToWorld() *
                 glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, 0.0f)) *
                 glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f));
    return item;
}

DrawItem ShadowOf(const DrawItem& labelItem, const UILabel& label, const PanelVisual& visual) {
    DrawItem shadow = labelItem;
    const glm::mat4 place = visual.matrix * label.GetGameObject()->GetTransform().LocalToWorld();
    const float d = label.ShownCharacterSize() * 0.07f;
    // Down-right of the glyphs and behind them along the UI camera's view (+z). A panel shown
    // at scale 0 has no inverse; its label is not seen anyway.
    if (std::abs(glm::determinant(place)) > 1e-12f) {
        shadow.model = place * glm::translate(glm::mat4(1.0f), glm::vec3(d, -d, 0.02f)) *
                       glm::inverse(place) * labelItem.model;
    }
    // The tint multiplies the glyphs' colour, so the shadow's colour shows on white text.
    shadow.colour = glm::vec4(glm::vec3(label.Shadow()), label.Shadow().a * labelItem.colour.a);
    return shadow;
}

}  // namespace engine
