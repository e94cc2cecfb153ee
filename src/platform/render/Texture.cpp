/*
 * Loads a texture by path, reading only its size from the PNG header; pixels are not decoded here.
 * Load completes the path, looks in the cache under the resolved name, and otherwise reads the
 * file and stores the result. A missing or unreadable file still yields a texture, sized 0 by 0,
 * and it is put in the cache like the rest.
 */
#include "platform/render/Texture.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include "platform/render/AssetCache.h"

#include "platform/storage/Resources.h"

namespace engine {

namespace {

AssetCache<const Texture>& Cache() {
    static AssetCache<const Texture> cache;
    return cache;
}

// "fx/smoke" becomes "textures/fx/smoke.png". The dot is sought after the last slash, so a dot in
// a folder name does not count as an extension.
std::string TexturePath(std::string_view path) {
    std::string rel(path);
    if (rel.rfind("textures/", 0) != 0) {
        rel = "textures/" + rel;
    }
    if (rel.find('.', rel.rfind('/') + 1) == std::string::npos) {
        rel += ".png";
    }
    return rel;
}

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Width and height from the PNG signature and IHDR chunk, which every PNG starts with.
bool PngSize(const std::string& bytes, int& w, int& h) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first because the code below reads up to byte 23: 8 of signature, 4 of
    // length, 4 of type, then width and height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const uint32_t width = BigEndian32(p + 16);
    const uint32_t height = BigEndian32(p + 20);
    if (width == 0 || height == 0 || width > 1u << 16 || height > 1u << 16) {
        return false;
    }
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

}  // namespace

std::shared_ptr<const Texture> Texture::Load(std::string_view path) {
    const std::string rel = TexturePath(path);
    const std::string key = Resources::Resolve(rel).string();
    if (std::shared_ptr<const Texture> known; Cache().Find(key, known)) {
        return known;
    }
    int w = 0;
    int h = 0;
    if (auto bytes = Resources::LoadBytes(rel)) {
        if (!PngSize(*bytes, w, h)) {
            std::fprintf(stderr, "render: texture %s is not a readable PNG; it draws white\n",
                         rel.c_str());
        }
    } else if (!key.empty()) {
        std::fprintf(stderr, "render: texture %s is missing; it draws white\n", rel.c_str());
    }
    auto tex = std::make_shared<const Texture>(rel, w, h);
    Cache().Insert(key, tex);
    return tex;
}

void Texture::ClearCache() {
    Cache().Clear();
}

}  // namespace engine
