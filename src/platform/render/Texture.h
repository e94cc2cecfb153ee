#pragma once
// A texture by content path ("house/ice" is assets/textures/house/ice.png; a leading
// "textures/" and the ".png" may be given or left off). Headless, a texture is its path and its
// pixel size, read from the PNG header; the renderer decodes the pixels when it draws.
// A missing or unreadable file is reported on stderr once and gives a texture of size 0 that
// draws plain white. Textures are shared and immutable. Main thread only.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture {
public:
    static std::shared_ptr<const Texture> Load(std::string_view path);
    // Forgets every loaded texture (tests that rewrite content).
    static void ClearCache();

    Texture(std::string path, int width, int height)
        : m_Path(std::move(path)), m_Width(width), m_Height(height) {}

    // Path below the assets root, e.g. "textures/house/ice.png".
    const std::string& Path() const { return m_Path; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool IsValid() const { return m_Width > 0 && m_Height > 0; }

private:
    std::string m_Path;
    int m_Width;
    int m_Height;
};

}  // namespace engine
