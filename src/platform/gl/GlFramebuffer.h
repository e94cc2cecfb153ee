#pragma once
// An offscreen colour + depth target, for screenshots and render-to-texture. Reading back gives
// rows top first, ready for an image file. Main thread, GL context current; destroy while the
// context is alive.
#include "platform/gl/GlApi.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class GlFramebuffer {
public:
    GlFramebuffer(int width, int height);
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    bool IsComplete() const { return m_Complete; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    GLuint ColourTexture() const { return m_Colour; }
    // Draws go here until Unbind (back to the window's framebuffer).
    void Bind() const;
    static void Unbind();
    // RGBA, width * height * 4 bytes, top row first.
    std::vector<uint8_t> ReadPixels() const;

private:
    GLuint m_Framebuffer = 0;
    GLuint m_Colour = 0;
    GLuint m_Depth = 0;
    int m_Width;
    int m_Height;
    bool m_Complete = false;
};

// Writes top-row-first RGBA as PNG. False, after a message, when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba);

}  // namespace engine
