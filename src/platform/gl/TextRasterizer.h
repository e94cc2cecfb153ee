#pragma once
// Turns label text into textures with SDL2_ttf: DejaVu Sans for Latin and Cyrillic, Noto Sans
// CJK for Korean, Japanese and Chinese (in the regional form of the text language, see
// TextLanguage.h), shaped by HarfBuzz. Colour codes are baked into the
// texture (see TextRuns); the label's alpha is left for the draw. Text wider than maxWidth
// wraps at spaces, and between any two CJK characters.
//
// A font file that is missing gets one message; text that needs it is skipped (Get returns
// nullptr), everything else still draws. Textures are cached by text, size, colour, width and
// regional form, and dropped when unused for a few seconds of frames.
//
// Main thread, GL context current; destroy while the context is alive. A pointer from Get is
// valid until the next EndFrame.
#include <SDL_ttf.h>

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/app/SystemLanguage.h"
#include "platform/gl/GlTexture.h"
#include "platform/gl/TextRuns.h"

namespace engine {

class TextRasterizer {
public:
    static constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kCjkFont =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

    TextRasterizer(std::string latinFont = kLatinFont, std::string cjkFont = kCjkFont);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    enum class Align { Left, Center, Right };  // of each line inside the texture

    // pixelSize: the font size in texture pixels. maxWidth: pixels, 0 for no wrapping.
    // outline: a dark edge this many pixels wide around the glyphs (0: none), so the text
    // reads over any background; the texture grows by it on every side.
    const GlTexture* Get(std::string_view text, int pixelSize, glm::vec3 colour, int maxWidth = 0,
                         Align align = Align::Center, int outline = 0);
    // Texture pixels from one line to the next at a font size (each line of a texture from Get
    // is this high); 0 without a font.
    int LineHeight(int pixelSize);
    // Width and line count of the text as Get would lay it out (no GL needed); {0, 0} without
    // a font.
    struct Size {
        int width = 0;
        int lines = 0;
    };
    Size Measure(std::string_view text, int pixelSize, int maxWidth = 0);
    // Once per frame: ages the cache.
    void EndFrame();
    // The face of the CJK font file for a text language: Japanese, Korean, Simplified and
    // Traditional Chinese are faces 0 to 3 of Noto Sans CJK's collection.
    static int CjkFaceIndex(SystemLanguage language);
    size_t CachedCount() const { return m_Cache.size(); }

private:
    struct Cached {
        std::unique_ptr<GlTexture> texture;  // null: nothing to draw
        long long lastUsed;
    };
    struct Segment {
        std::string text;
        glm::vec3 colour;
        TTF_Font* font;
        int width;
    };

    TTF_Font* Font(FontFace face, int pixelSize);
    std::vector<std::vector<Segment>> Layout(std::string_view text, int pixelSize, glm::vec3 colour,
                                             int maxWidth);
    std::unique_ptr<GlTexture> Render(std::string_view text, int pixelSize, glm::vec3 colour,
                                      int maxWidth, Align align, int outline);

    std::string m_Paths[2];
    bool m_Missing[2] = {false, false};
    bool m_Ready = false;
    std::map<std::pair<int, int>, TTF_Font*> m_Fonts;  // (face * 4 + CJK face index, size)
    std::unordered_map<std::string, Cached> m_Cache;
    long long m_Frame = 0;
};

}  // namespace engine
