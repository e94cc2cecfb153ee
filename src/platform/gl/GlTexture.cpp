/*
 * Uploads RGBA images to GL and caches them by path. On a miss, Get tries an image embedded in a
 * model, then a resource file, and stores the outcome even when it is null, so a bad path is
 * reported once for as long as its entry lives. Get stamps the entry with the frame counter, and
 * EndFrame advances that counter and drops entries whose stamp is too old.
 */
#include "platform/gl/GlTexture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/render/Model.h"
#include "platform/storage/Resources.h"

namespace engine {
namespace {

// About ten seconds at 60 frames a second.
constexpr long long kKeepFrames = 600;

}  // namespace

GlTexture::GlTexture(int width, int height, const uint8_t* rgba, bool mipmaps)
    : m_Width(width), m_Height(height) {
    glGenTextures(1, &m_Id);
    glBindTexture(GL_TEXTURE_2D, m_Id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's first row is the bottom one; uv (0,0) is the image's lower-left corner then.
    std::vector<uint8_t> flipped(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Rows are copied in reverse: with height 3, row 0 of the copy comes from row 2 of the
        // image.
        std::copy_n(rgba + static_cast<size_t>(height - 1 - y) * row, row,
                    flipped.data() + static_cast<size_t>(y) * row);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without this line a texture lacking them
        // would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

// Binds on whichever unit is active and leaves the texture bound there.
void GlTexture::ClampToEdge() {
    glBindTexture(GL_TEXTURE_2D, m_Id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlTexture::~GlTexture() {
    glDeleteTextures(1, &m_Id);
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, m_Id);
}

// STBI_rgb_alpha makes stb deliver four bytes a pixel whatever the file holds, as the constructor
// expects. `error` is written only on failure.
std::unique_ptr<GlTexture> GlTexture::FromFileBytes(std::string_view bytes, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &w, &h, &channels, STBI_rgb_alpha);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
        return nullptr;
    }
    auto texture = std::make_unique<GlTexture>(w, h, pixels);
    // The constructor has handed the pixels to GL by now, so stb's buffer can go.
    stbi_image_free(pixels);
    return texture;
}

GlTextureCache::GlTextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    m_White = std::make_unique<GlTexture>(1, 1, white, false);
}

const GlTexture& GlTextureCache::Get(std::string_view path) {
    if (path.empty()) {
        return *m_White;
    }
    const std::string key(path);
    auto it = m_Textures.find(key);
    if (it == m_Textures.end()) {
        // "textures/coin" becomes "textures/coin.png" unless a resource exists under the plain
        // name.
        const std::string file = Resources::Exists(key) ? key : key + ".png";
        std::unique_ptr<GlTexture> texture;
        // Looked up by the path as given, without the added suffix. An embedded image that fails
        // to decode does not fall back to a file.
        if (auto embedded = Model::EmbeddedImage(key)) {
            std::string error;
            texture = GlTexture::FromFileBytes(*embedded, error);
            if (!texture) {
                std::fprintf(stderr, "render: texture '%s' cannot be decoded (%s); drawing white\n",
                             key.c_str(), error.c_str());
            }
        } else if (auto bytes = Resources::LoadBytes(file)) {
            std::string error;
            texture = GlTexture::FromFileBytes(*bytes, error);
            if (!texture) {
                std::fprintf(stderr, "render: texture '%s' cannot be decoded (%s); drawing white\n",
                             file.c_str(), error.c_str());
            }
        } else {
            std::fprintf(stderr, "render: texture '%s' not found; drawing white\n", key.c_str());
        }
        // Keyed by the path as given, so "textures/coin" and "textures/coin.png" are separate
        // entries.
        it = m_Textures.emplace(key, Entry{std::move(texture), 0}).first;
    }
    it->second.lastUsed = m_Frame;
    return it->second.texture ? *it->second.texture : *m_White;
}

void GlTextureCache::EndFrame() {
    // Sweeping only every 120th frame means an entry goes when it has been unused for 601 to 720
    // frames.
    if (++m_Frame % 120 != 0) {
        return;
    }
    // Null entries age out too, after which a missing path is searched for and reported again.
    std::erase_if(m_Textures, [this](const auto& entry) {
        return m_Frame - entry.second.lastUsed > kKeepFrames;
    });
}

}  // namespace engine
