#pragma once
// A flat picture of the UI: a region of a texture (a sheet or atlas) drawn at a size.
//
// Scene fields: "texture" (texture path), "size" (width, height in local units, [1, 1]),
// "color" (RGBA, white), "visible" (bool, true), "lowerLeftPixel" (x, y), "pixelDimensions"
// (width, height of the region in pixels; [0, 0] is the whole texture), "textureSize" (pixels;
// [0, 0] takes the texture file's), "tilesPerRow" (for SetTile; 0 fits as many as the width
// holds), "clipTo" (scene path of a sprite whose rectangle bounds what is drawn of this one; see
// SpriteClip.h; empty: not clipped).
//
// Pixel coordinates count from the texture's top-left corner, x right and y down, as an image
// editor shows them; the lower-left pixel is the region's bottom-left pixel, so a 128-high
// picture in the top row of a sheet has its lower-left pixel at y = 127. UVs (UVRect) use the
// renderer's convention: origin bottom-left, v up.
// Main thread only.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Colorable.h"
#include "platform/render/Texture.h"

namespace engine {

class UISprite : public ComponentT<UISprite>, public Colorable {
public:
    static constexpr std::string_view kTypeName = "UISprite";

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }
    // Drawn: visible and on an active object.
    bool IsShown() const;
    const glm::vec2& Size() const { return m_Size; }
    void SetSize(float width, float height) { m_Size = glm::vec2(width, height); }

    const glm::vec2& LowerLeftPixel() const { return m_LowerLeftPixel; }
    void SetLowerLeftPixel(const glm::vec2& pixel) { m_LowerLeftPixel = pixel; }
    // The region's size; the whole texture when none was set.
    glm::vec2 PixelDimensions() const;
    void SetPixelDimensions(const glm::vec2& size) { m_PixelDimensions = size; }
    // Tile `index` of a sheet read left to right, top to bottom, in tiles of PixelDimensions.
    void SetTile(int index);
    void SetTile(int index, int tilesPerRow);

    glm::vec2 TextureSize() const;
    const std::shared_ptr<const Texture>& GetTexture() const { return m_Texture; }
    void SetTexture(std::shared_ptr<const Texture> texture);
    // (u, v, width, height) of the region; the whole texture while its size is unknown.
    glm::vec4 UVRect() const;

    // The object whose sprite bounds this one as it is drawn; null when not clipped.
    GameObject* ClipFrame() const { return m_ClipFrame.Get(); }
    void SetClipFrame(GameObject* frame) { m_ClipFrame = frame; }

    glm::vec4 GetColor() const override { return m_Color; }
    void SetColor(const glm::vec4& color) override { m_Color = color; }

private:
    std::string m_TexturePath;
    glm::vec2 m_Size{1.0f};
    glm::vec4 m_Color{1.0f};
    bool m_Visible = true;
    glm::vec2 m_LowerLeftPixel{0.0f};
    glm::vec2 m_PixelDimensions{0.0f};
    glm::vec2 m_TextureSize{0.0f};
    int m_TilesPerRow = 0;
    std::string m_ClipToPath;
    Handle<GameObject> m_ClipFrame;
    std::shared_ptr<const Texture> m_Texture;
};

}  // namespace engine
