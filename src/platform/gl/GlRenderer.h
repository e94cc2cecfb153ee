#pragma once
// The GL renderer: draws the live scenes into the window's picture (the logical screen,
// letterboxed in the drawable), then presents. The game sees the logical size only.
// Cameras and what they see come from a RenderSource; without a camera it draws the
// background and says so on screen.
//
// Main thread, GL context current for the renderer's whole life; destroy while the context is
// alive. RenderFrame reads the scene graph and changes nothing in it, so drawing a frame twice
// (SaveScreenshot) shows the same picture.
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/gl/GlMesh.h"
#include "platform/gl/GlScenePass.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/GlSurface.h"
#include "platform/gl/GlTexture.h"
#include "platform/gl/RenderSource.h"
#include "platform/gl/TextRasterizer.h"
#include "platform/render/Renderer.h"

namespace engine {

class GlRenderer : public Renderer {
public:
    GlRenderer(GlSurface& surface, int logicalWidth, int logicalHeight);
    ~GlRenderer() override;

    void RenderFrame() override;
    int ScreenWidth() const override { return m_Width; }
    int ScreenHeight() const override { return m_Height; }

    // Draws the current scene once more, offscreen at the logical size, and writes it as PNG.
    bool SaveScreenshot(const std::filesystem::path& file);
    // Where the frame's cameras and draw lists come from; none: the background and a note.
    void SetSource(std::unique_ptr<RenderSource> source) { m_Source = std::move(source); }
    RenderSource* Source() const { return m_Source.get(); }
    // Drawable pixels per logical pixel of the picture being drawn (during Collect).
    float PictureScale() const { return m_PixelsPerUnit; }
    // Figures of the last RenderFrame.
    const DrawStats& LastFrameStats() const { return m_LastStats; }

    // Shared pieces, for render sources.
    GlShaders& Shaders() { return m_Shaders; }
    GlTextureCache& Textures() { return m_Textures; }
    TextRasterizer& Text() { return m_Text; }

    // Draws a texture in logical pixels (origin bottom-left) over the scene.
    void DrawScreenTexture(const GlTexture& texture, glm::vec2 centre, glm::vec2 size,
                           glm::vec4 colour);

private:
    struct Viewport {
        int x, y, width, height;  // GL pixels, origin bottom-left
    };
    void DrawPicture(const Viewport& viewport);
    void DrawNoCameraNotice(const Viewport& viewport);

    GlSurface& m_Surface;
    int m_Width;
    int m_Height;
    glm::vec4 m_Background{0.08f, 0.09f, 0.14f, 1.0f};
    GlShaders m_Shaders;
    GlMeshLibrary m_Meshes;
    GlTextureCache m_Textures;
    TextRasterizer m_Text;
    GlInstanceBuffer m_Instances;
    GlScenePass m_Pass;
    std::unique_ptr<RenderSource> m_Source;
    std::vector<CameraDraw> m_Cameras;
    DrawStats m_Stats;
    DrawStats m_LastStats;
    float m_PixelsPerUnit = 1.0f;  // drawable pixels per logical pixel in the current pass
    bool m_CheckedErrors = false;
};

}  // namespace engine
