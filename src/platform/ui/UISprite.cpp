/*
 * Holds a picture's texture, pixel region and clip frame, and turns the region into texture
 * coordinates. Awake resolves the texture and clip frame from their scene paths. TextureSize backs
 * PixelDimensions, and SetTile and UVRect use both: one picks a region of a tile sheet, the other
 * converts it to fractions of the sheet.
 */
#include "platform/ui/UISprite.h"

#include <cmath>
#include <cstdio>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UISprite);

void UISprite::Fields(FieldVisitor& v) {
    v.Field("texture", m_TexturePath);
    v.Field("size", m_Size);
    v.Field("color", m_Color);
    v.Field("visible", m_Visible);
    v.Field("lowerLeftPixel", m_LowerLeftPixel);
    v.Field("pixelDimensions", m_PixelDimensions);
    v.Field("textureSize", m_TextureSize);
    v.Field("tilesPerRow", m_TilesPerRow);
    v.Field("clipTo", m_ClipToPath);
}

void UISprite::Awake() {
    // A texture that is already set wins over the path.
    if (!m_Texture && !m_TexturePath.empty()) {
        m_Texture = Texture::Load(m_TexturePath);
    }
    if (!m_ClipToPath.empty() && m_ClipFrame.IsNull()) {
        const GameObject* self = GetGameObject();
        GameObject* frame =
            self && self->GetScene() ? self->GetScene()->FindByPath(m_ClipToPath, true) : nullptr;
        if (!frame || !frame->GetComponent<UISprite>()) {
            // Drawn whole rather than not at all: a missing frame must not hide the picture.
            std::fprintf(stderr, "ui: sprite %s: clip frame %s is no sprite; drawn unclipped\n",
                         self ? self->Path().c_str() : "?", m_ClipToPath.c_str());
        } else {
            m_ClipFrame = frame;
        }
    }
}

bool UISprite::IsShown() const {
    return m_Visible && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

void UISprite::SetTexture(std::shared_ptr<const Texture> texture) {
    m_Texture = std::move(texture);
}

glm::vec2 UISprite::TextureSize() const {
    // A declared size wins over the image's own, so regions are counted in declared pixels: with
    // 512 declared, x 128 maps to 0.25 even if the loaded image is 256 wide.
    if (m_TextureSize.x > 0.0f && m_TextureSize.y > 0.0f) {
        return m_TextureSize;
    }
    if (m_Texture && m_Texture->IsValid()) {
        return glm::vec2(static_cast<float>(m_Texture->Width()),
                         static_cast<float>(m_Texture->Height()));
    }
    return glm::vec2(0.0f);
}

glm::vec2 UISprite::PixelDimensions() const {
    if (m_PixelDimensions.x > 0.0f && m_PixelDimensions.y > 0.0f) {
        return m_PixelDimensions;
    }
    return TextureSize();
}

void UISprite::SetTile(int index) {
    SetTile(index, m_TilesPerRow);
}

void UISprite::SetTile(int index, int tilesPerRow) {
    const glm::vec2 tile = PixelDimensions();
    if (tilesPerRow <= 0 && tile.x > 0.0f) {
        // Rounding down leaves out a partial tile at the right edge: 250 / 64 gives 3 per row.
        tilesPerRow = static_cast<int>(std::floor(TextureSize().x / tile.x));
    }
    if (tilesPerRow <= 0 || index < 0 || !(tile.x > 0.0f && tile.y > 0.0f)) {
        std::fprintf(stderr, "ui: sprite %s cannot show tile %d (no tile size or sheet)\n",
                     GetGameObject() ? GetGameObject()->Path().c_str() : "?", index);
        return;
    }
    const int column = index % tilesPerRow;
    const int row = index / tilesPerRow;
    // The y is the tile's bottom row counted from the top. Tile 5 of 64 x 64 tiles, 4 per row, is
    // column 1, row 1, giving (64, 127).
    m_LowerLeftPixel =
        glm::vec2(static_cast<float>(column) * tile.x, static_cast<float>(row + 1) * tile.y - 1.0f);
}

glm::vec4 UISprite::UVRect() const {
    const glm::vec2 tex = TextureSize();
    if (!(tex.x > 0.0f && tex.y > 0.0f)) {
        return glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    }
    const glm::vec2 dim = PixelDimensions();
    // The region covers rows lowerLeft.y - height + 1 .. lowerLeft.y from the top.
    return glm::vec4(m_LowerLeftPixel.x / tex.x, 1.0f - (m_LowerLeftPixel.y + 1.0f) / tex.y,
                     dim.x / tex.x, dim.y / tex.y);
}

}  // namespace engine
