/*
 * Draws the cameras a RenderSource supplies into a rectangle, either the letterboxed part of the
 * window or an offscreen target of the logical size. RenderFrame and SaveScreenshot both go
 * through DrawPicture, which sets the scale, collects the cameras and hands their lists to the
 * scene pass in turn. The text and texture caches get EndFrame only from RenderFrame, after
 * presenting.
 */
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/RealTextMeasure.h"
#include "platform/sdl/LogicalView.h"

namespace engine {

GlRenderer::GlRenderer(GlSurface& surface, int logicalWidth, int logicalHeight)
    : m_Surface(surface),
      m_Width(logicalWidth),
      m_Height(logicalHeight),
      m_Pass(m_Shaders, m_Meshes, m_Textures, m_Instances) {
    // Labels fit their boxes by the fonts that draw them.
    InstallRealTextMeasure(m_Text);
}

// Runs before the members are destroyed, so the measure is removed while m_Text still exists.
GlRenderer::~GlRenderer() {
    RemoveRealTextMeasure();
}

void GlRenderer::RenderFrame() {
    const glm::ivec2 size = m_Surface.DrawableSize();
    const LogicalView view(m_Width, m_Height, size.x, size.y);
    const ViewRect pic = view.Picture();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The scissor would limit glClear, and the bars around the picture have to turn black too.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int x = static_cast<int>(std::lround(pic.x));
    const int w = static_cast<int>(std::lround(pic.width));
    const int h = static_cast<int>(std::lround(pic.height));
    // GL counts y from the bottom and the picture's y counts from the top: in a drawable 1000
    // high, y 50 and height 800 give 150. The minimum of 1 keeps the scale above zero, as the
    // notice divides by it.
    DrawPicture(
        {x, size.y - static_cast<int>(std::lround(pic.y)) - h, std::max(1, w), std::max(1, h)});
    m_Surface.Present();
    m_Text.EndFrame();
    m_Textures.EndFrame();
    if (!m_CheckedErrors) {
        // Once: a driver that rejects something the shaders or buffers ask for says so here,
        // not by drawing nothing in silence.
        m_CheckedErrors = true;
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
            std::fprintf(stderr, "render: GL error 0x%04x in the first frame\n", e);
        }
    }
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& file) {
    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // Colour is a texture and depth a renderbuffer, so the target must fit both limits.
    const int limit = std::min(maxTexture, maxRenderbuffer);
    if (m_Width > limit || m_Height > limit) {
        std::fprintf(stderr, "render: a %dx%d screenshot is larger than this GL can draw (%d)\n",
                     m_Width, m_Height, limit);
        return false;
    }
    GlFramebuffer target(m_Width, m_Height);
    if (!target.IsComplete()) {
        return false;
    }
    target.Bind();
    DrawPicture({0, 0, m_Width, m_Height});
    const std::vector<uint8_t> pixels = target.ReadPixels();
    // ReadPixels resets only the read binding, so the draw binding is put back here.
    GlFramebuffer::Unbind();
    return WritePng(file, m_Width, m_Height, pixels);
}

void GlRenderer::DrawPicture(const Viewport& vp) {
    m_Stats.Reset();
    // Set before Collect, so a source calling PictureScale gets this picture's value; a screenshot
    // gives 1.
    m_PixelsPerUnit = static_cast<float>(vp.height) / static_cast<float>(m_Height);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(m_Background.r, m_Background.g, m_Background.b, m_Background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_Cameras.clear();
    if (m_Source) {
        m_Source->Collect(*this, m_Cameras);
    }
    for (const CameraDraw& cam : m_Cameras) {
        // The camera's part of the picture, in GL pixels.
        const int x = vp.x + static_cast<int>(std::lround(cam.viewport.x * vp.width));
        const int y = vp.y + static_cast<int>(std::lround(cam.viewport.y * vp.height));
        // Fractions scale by the picture: 0.5 of 800 gives 400, and a sliver that rounds to 0
        // still gets one pixel.
        const int w = std::max(1, static_cast<int>(std::lround(cam.viewport.z * vp.width)));
        const int h = std::max(1, static_cast<int>(std::lround(cam.viewport.w * vp.height)));
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        if (cam.clear == CameraClear::Background) {
            glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clear == CameraClear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        if (cam.list) {
            m_Pass.Draw(*cam.list, cam.camera, cam.light, m_Stats);
        }
    }
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    if (m_Cameras.empty()) {
        DrawNoCameraNotice(vp);
    }
    glDisable(GL_SCISSOR_TEST);
    m_LastStats = m_Stats;
}

void GlRenderer::DrawScreenTexture(const GlTexture& texture, glm::vec2 centre, glm::vec2 size,
                                   glm::vec4 colour) {
    if (!m_Shaders.IsValid(Shading::Unlit)) {
        return;
    }
    const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(m_Width), 0.0f,
                                            static_cast<float>(m_Height), -1.0f, 1.0f);
    // Depth test and culling are off so the quad shows over the scene whichever way it faces.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_Shaders.Begin(Shading::Unlit, projection, SceneLight{});
    texture.Bind(0);
    MeshInstance quad;
    // The size applies before the move, so the centre is not scaled: with centre (100, 50) and
    // size (20, 10), local point (0.5, 0.5) lands on (110, 55).
    quad.model =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f)), glm::vec3(size, 1.0f));
    quad.colour = colour;
    m_Meshes.Get(PrimitiveShape::Quad).Draw(quad, m_Stats);
}

void GlRenderer::DrawNoCameraNotice(const Viewport& vp) {
    // Characters sized for the picture's real pixels, so the notice is sharp at any scale.
    const int pixels = std::max(8, static_cast<int>(std::lround(vp.height / 36.0f)));
    if (const GlTexture* t = m_Text.Get("No camera in this scene", pixels, glm::vec3(0.8f))) {
        // Dividing by the scale turns texels into logical pixels: at scale 2 a texture 300 wide
        // becomes 150 logical, which covers 300 real pixels again.
        const glm::vec2 size = glm::vec2(t->Width(), t->Height()) / m_PixelsPerUnit;
        DrawScreenTexture(*t, glm::vec2(m_Width, m_Height) * 0.5f, size, glm::vec4(1.0f));
    }
}

}  // namespace engine
