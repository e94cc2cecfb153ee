/*
 * Pairs a colour texture with a depth renderbuffer behind one framebuffer object, so a picture can
 * be drawn away from the window and fetched to memory. The constructor allocates and attaches both
 * and records whether GL accepts the pair; draws belong between Bind and Unbind, and ReadPixels
 * turns the result into rows that WritePng can encode.
 */
#include "platform/gl/GlFramebuffer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>

namespace engine {

GlFramebuffer::GlFramebuffer(int width, int height) : m_Width(width), m_Height(height) {
    glGenTextures(1, &m_Colour);
    glBindTexture(GL_TEXTURE_2D, m_Colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has level 0 only, and the default minifying filter expects mipmaps, so without
    // this filter it could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &m_Depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
    m_Complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!m_Complete) {
        std::fprintf(stderr, "render: offscreen target %dx%d is not usable\n", width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlFramebuffer::~GlFramebuffer() {
    glDeleteFramebuffers(1, &m_Framebuffer);
    glDeleteRenderbuffers(1, &m_Depth);
    glDeleteTextures(1, &m_Colour);
}

void GlFramebuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glViewport(0, 0, m_Width, m_Height);
}

// The viewport stays at the target's size, so the caller sets its own before drawing to the
// window.
void GlFramebuffer::Unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> GlFramebuffer::ReadPixels() const {
    const size_t row = static_cast<size_t>(m_Width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(m_Height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < m_Height; ++y) {
        // GL returns the bottom row first, so rows are copied in reverse: with a height of 3,
        // output row 0 comes from input row 2.
        std::copy_n(bottomUp.data() + static_cast<size_t>(m_Height - 1 - y) * row, row,
                    topDown.data() + static_cast<size_t>(y) * row);
    }
    return topDown;
}

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba) {
    // The size is multiplied as size_t to avoid int overflow; a 2x2 picture needs 16 bytes, and a
    // longer buffer passes with its tail unused.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        std::fprintf(stderr, "render: no picture to write to %s\n", file.c_str());
        return false;
    }
    if (stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        std::fprintf(stderr, "render: cannot write the screenshot %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
