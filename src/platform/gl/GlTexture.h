#pragma once
// A 2D RGBA texture, and the cache that loads textures by content path (PNG through
// Resources and stb_image). A missing or undecodable file gets one message and a white
// stand-in, so a material still draws in its colour.
//
// Main thread, GL context current; destroy while the context is alive. A texture not drawn
// for about ten seconds of frames is released (it loads again when next asked for), so the
// GPU holds what the scenes show; a pointer from Get is valid until the next EndFrame.
#include "platform/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GlTexture {
public:
    // rgba: width * height * 4 bytes, first row at the top of the image. Repeat wrap so
    // offset and scale tile; mipmapped when mipmaps is true.
    GlTexture(int width, int height, const uint8_t* rgba, bool mipmaps = true);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Decodes an image file in memory; nullptr when it cannot be decoded (why goes to `error`).
    static std::unique_ptr<GlTexture> FromFileBytes(std::string_view bytes, std::string& error);

    GLuint Id() const { return m_Id; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    void Bind(int unit = 0) const;
    // For a picture drawn whole (a text line): repeat would blend the opposite edge into each
    // border texel, e.g. a descender showing above the first line.
    void ClampToEdge();

private:
    GLuint m_Id = 0;
    int m_Width;
    int m_Height;
};

class GlTextureCache {
public:
    GlTextureCache();
    // "textures/coin" or "textures/coin.png"; an empty path is the white texture.
    const GlTexture& Get(std::string_view path);
    const GlTexture& White() const { return *m_White; }
    size_t Size() const { return m_Textures.size(); }
    // Once per frame: ages the cache.
    void EndFrame();

private:
    struct Entry {
        std::unique_ptr<GlTexture> texture;  // null: missing or undecodable
        long long lastUsed = 0;
    };
    std::unique_ptr<GlTexture> m_White;
    std::unordered_map<std::string, Entry> m_Textures;
    long long m_Frame = 0;
};

}  // namespace engine
