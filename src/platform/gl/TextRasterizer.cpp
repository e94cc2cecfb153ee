/*
 * Draws text into textures with SDL_ttf and keeps them for reuse. Get looks a request up by
 * everything that changes the picture and calls Render on a miss; Render and Measure share Layout,
 * so measured lines break where drawn ones do. Layout splits the text into runs per font face,
 * cuts those into unbreakable units and wraps them into lines of segments. Fonts are opened on
 * first use and stay open until the destructor. EndFrame must be called once per frame, since its
 * counter decides when unused textures are dropped.
 */
#include "platform/gl/TextRasterizer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/ui/TextLanguage.h"

namespace engine {
namespace {

// A texture may go unused for this many frames before EndFrame drops it.
constexpr long long kKeepFrames = 180;
// Get, LineHeight and Measure all cap the size here, so metrics and textures stay in step for
// larger requests.
constexpr int kLargestSize = 512;

// The free text comes last, so a '|' inside it cannot be mistaken for a field separator. Colours
// that agree to three decimals share an entry. `form` is the CJK face index, which gives the same
// text a separate picture after a language change.
std::string CacheKey(std::string_view text, int size, glm::vec3 c, int maxWidth, int align,
                     int form) {
    char head[96];
    std::snprintf(head, sizeof head, "%d|%.3f,%.3f,%.3f|%d|%d|%d|", size, c.r, c.g, c.b, maxWidth,
                  align, form);
    return head + std::string(text);
}

// The glyphs over a dark edge: every texel within r of a glyph (a square, in two passes, so a
// new text costs little) gets the edge colour at the strongest glyph alpha around it; the
// glyphs are laid over that. The picture grows by r on every side.
std::vector<uint8_t> Outlined(const std::vector<uint8_t>& src, int w, int h, int r) {
    // A 10 x 4 picture with r = 2 becomes 14 x 8, and source texel (0,0) lands at (2,2).
    const int ow = w + 2 * r, oh = h + 2 * r;
    const auto at = [ow](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(ow) + static_cast<size_t>(x);
    };
    std::vector<uint8_t> alpha(static_cast<size_t>(ow) * static_cast<size_t>(oh), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            alpha[at(x + r, y + r)] =
                src[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                    3];
        }
    }
    // The maximum over a square splits into a row pass and a column pass: `wide` takes the
    // strongest alpha within r sideways, `edge` the strongest of those within r up and down. With
    // r = 2 that is at most 5 + 5 reads per texel instead of 25.
    std::vector<uint8_t> wide(alpha.size(), 0), edge(alpha.size(), 0);
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            uint8_t m = 0;
            for (int dx = std::max(0, x - r); dx <= std::min(ow - 1, x + r); ++dx) {
                m = std::max(m, alpha[at(dx, y)]);
            }
            wide[at(x, y)] = m;
        }
    }
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            uint8_t m = 0;
            for (int dy = std::max(0, y - r); dy <= std::min(oh - 1, y + r); ++dy) {
                m = std::max(m, wide[at(x, dy)]);
            }
            edge[at(x, y)] = m;
        }
    }
    constexpr float kEdge[3] = {0.12f, 0.06f, 0.02f};
    std::vector<uint8_t> out(alpha.size() * 4, 0);
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            const int sx = x - r, sy = y - r;
            const bool inside = sx >= 0 && sy >= 0 && sx < w && sy < h;
            const size_t si =
                inside
                    ? (static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) *
                          4
                    : 0;
            const float ta = inside ? src[si + 3] / 255.0f : 0.0f;
            const float ea = edge[at(x, y)] / 255.0f;
            // Glyph over edge with alpha that is not premultiplied: the edge shows through only
            // where the glyph does not cover, and the colour sum is divided by the joint alpha. A
            // half-covered white texel on a full edge has a = 0.5 + 1 * 0.5 = 1 and red 0.5 + 0.12
            // * 0.5 = 0.56. Where a is 0 the division is skipped.
            const float a = ta + ea * (1.0f - ta);
            uint8_t* o = &out[at(x, y) * 4];
            for (int c = 0; c < 3; ++c) {
                const float tc = inside ? src[si + static_cast<size_t>(c)] / 255.0f : 0.0f;
                const float v = a > 0.0f ? (tc * ta + kEdge[c] * ea * (1.0f - ta)) / a : 0.0f;
                o[c] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            o[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    return out;
}

// Pieces that line breaking keeps whole: a word, one space, or one CJK character.
std::vector<std::string> BreakUnits(const std::string& run, FontFace face) {
    std::vector<std::string> units;
    size_t i = 0;
    while (i < run.size()) {
        const size_t start = i;
        const char32_t c = NextCodepoint(run, i);
        // "ab cd" in a Latin run gives "ab", " ", "cd"; in a CJK run each character stands alone,
        // so a line may break between any two.
        if (face == FontFace::Cjk || c == ' ') {
            units.emplace_back(run.substr(start, i - start));
            continue;
        }
        // Comparing a single byte with ' ' is enough: in UTF-8 no byte of a longer character has
        // that value.
        while (i < run.size() && run[i] != ' ') {
            NextCodepoint(run, i);
        }
        units.emplace_back(run.substr(start, i - start));
    }
    return units;
}

// A failed measurement counts as zero width, so the unit takes no room in the layout.
int TextWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

}  // namespace

TextRasterizer::TextRasterizer(std::string latinFont, std::string cjkFont)
    : m_Paths{std::move(latinFont), std::move(cjkFont)} {
    // Counted by SDL_ttf: every rasterizer starts and stops it once.
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "render: the font library does not start (%s); no text is drawn\n",
                     TTF_GetError());
        // m_Ready stays false, which makes Font return null, Measure return an empty size and the
        // destructor leave out TTF_Quit.
        return;
    }
    m_Ready = true;
}

TextRasterizer::~TextRasterizer() {
    m_Cache.clear();
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : m_Fonts) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    if (m_Ready) {
        TTF_Quit();
    }
}

// Picks the face inside a CJK font collection, since the same code point is drawn differently by
// language. Font's cache key relies on the result staying within 0..3.
int TextRasterizer::CjkFaceIndex(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Korean:
            return 1;
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return 2;
        case SystemLanguage::ChineseTraditional:
            return 3;
        default:
            return 0;
    }
}

TTF_Font* TextRasterizer::Font(FontFace face, int pixelSize) {
    const int f = static_cast<int>(face);
    if (!m_Ready || m_Missing[f]) {
        return nullptr;
    }
    const int index = face == FontFace::Cjk ? CjkFaceIndex(TextLanguage()) : 0;
    // Four slots per face keep the pairs apart: face 1 with index 2 gives 6, and face 0 can reach
    // 3 at most.
    const auto key = std::make_pair(f * 4 + index, pixelSize);
    if (auto it = m_Fonts.find(key); it != m_Fonts.end()) {
        return it->second;
    }
    const std::string& path = m_Paths[f];
    TTF_Font* font = nullptr;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
        if (!font && index > 0) {
            // A single-face file (another CJK font): its one form serves every language.
            font = TTF_OpenFont(path.c_str(), pixelSize);
        }
    }
    if (!font) {
        // One failure switches the face off for all sizes and languages, so the message appears
        // once per face and the file is not tried again on later frames.
        m_Missing[f] = true;
        std::fprintf(stderr, "render: font %s cannot be opened; text that needs it is skipped\n",
                     path.c_str());
        return nullptr;
    }
    m_Fonts.emplace(key, font);
    return font;
}

// The cache owns the returned texture, and EndFrame may free it once it has gone unused, so ask
// again each frame instead of keeping the pointer. The result is null for empty text, a size of 0
// or less, or text that yields no picture.
const GlTexture* TextRasterizer::Get(std::string_view text, int pixelSize, glm::vec3 colour,
                                     int maxWidth, Align align, int outline) {
    if (text.empty() || pixelSize <= 0) {
        return nullptr;
    }
    pixelSize = std::min(pixelSize, kLargestSize);
    outline = std::clamp(outline, 0, 16);
    const std::string key =
        CacheKey(text, pixelSize, colour, maxWidth, static_cast<int>(align) + 8 * outline,
                 CjkFaceIndex(TextLanguage()));
    auto it = m_Cache.find(key);
    if (it == m_Cache.end()) {
        // A null result from Render is stored as well, so text that cannot be drawn is not laid
        // out again every frame.
        it = m_Cache
                 .emplace(key, Cached{Render(text, pixelSize, colour, maxWidth, align, outline), 0})
                 .first;
    }
    it->second.lastUsed = m_Frame;
    return it->second.texture.get();
}

// Falls back to the CJK font when the Latin one is absent. 0 means that no font is available:
// Render then draws nothing, and InstallRealTextMeasure's callback uses its estimate.
int TextRasterizer::LineHeight(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kLargestSize);
    TTF_Font* font = Font(FontFace::Latin, pixelSize);
    if (!font) {
        font = Font(FontFace::Cjk, pixelSize);
    }
    return font ? TTF_FontLineSkip(font) : 0;
}

void TextRasterizer::EndFrame() {
    ++m_Frame;
    // The cache is swept only every 60th frame. A texture last used at frame 10 has age 170 at
    // frame 180 and stays; at frame 240 its age is 230, above 180, and it goes.
    if (m_Frame % 60 != 0) {
        return;
    }
    std::erase_if(m_Cache, [this](const auto& entry) {
        return m_Frame - entry.second.lastUsed > kKeepFrames;
    });
}

std::vector<std::vector<TextRasterizer::Segment>> TextRasterizer::Layout(std::string_view text,
                                                                         int pixelSize,
                                                                         glm::vec3 colour,
                                                                         int maxWidth) {
    // Lay out: lines of segments (one font and colour each), wrapped at maxWidth.
    std::vector<std::vector<Segment>> lines;
    for (const GlyphLine& source : SplitGlyphRuns(text, colour)) {
        // Each source line opens an output line even if nothing lands on it, so blank lines keep
        // their height.
        lines.emplace_back();
        int x = 0;
        for (const GlyphRun& run : source) {
            TTF_Font* font = Font(run.face, pixelSize);
            // A run whose own font is absent is tried with the other face, and is left out only
            // when both are missing.
            if (!font) {
                font = Font(run.face == FontFace::Cjk ? FontFace::Latin : FontFace::Cjk, pixelSize);
            }
            if (!font) {
                continue;
            }
            for (std::string& unit : BreakUnits(run.text, run.face)) {
                const int w = TextWidth(font, unit);
                // With maxWidth 100, "hello" (60) and a space (5) fit, then "world" (60) would
                // reach 125 and starts a new line. The x > 0 test lets a unit wider than maxWidth
                // overflow on a line of its own instead of leaving an empty line before it. A
                // maxWidth of 0 or less turns wrapping off.
                if (maxWidth > 0 && x > 0 && x + w > maxWidth) {
                    lines.emplace_back();
                    x = 0;
                    if (unit == " ") {
                        continue;
                    }
                }
                // Taken only after the possible emplace_back above, which can move the lines in
                // memory.
                auto& line = lines.back();
                // Neighbours with the same font and colour are joined, so they are shaped and
                // drawn in one call. Segment widths stay 0 here; Render fills them in once the
                // text is final.
                if (!line.empty() && line.back().font == font && line.back().colour == run.colour) {
                    line.back().text += unit;
                } else {
                    line.push_back(Segment{std::move(unit), run.colour, font, 0});
                }
                x += w;
            }
        }
    }

    // A line broken at a space does not keep it: it would push a centred line off centre.
    for (auto& line : lines) {
        // Goes back through as many segments as needed, since a segment that was only spaces
        // disappears and exposes the one before it. Spaces at the end of an unwrapped line are
        // dropped too.
        while (!line.empty() && !line.back().text.empty() && line.back().text.back() == ' ') {
            line.back().text.pop_back();
            if (line.back().text.empty()) {
                line.pop_back();
            }
        }
    }
    return lines;
}

// Gives the widest line in pixels and the number of lines, blank ones included. The margin that an
// outline adds in Render is not counted.
TextRasterizer::Size TextRasterizer::Measure(std::string_view text, int pixelSize, int maxWidth) {
    if (!m_Ready) {
        return {};
    }
    pixelSize = std::clamp(pixelSize, 1, kLargestSize);
    Size size;
    for (const auto& line : Layout(text, pixelSize, glm::vec3(1.0f), maxWidth)) {
        int x = 0;
        for (const Segment& s : line) {
            x += TextWidth(s.font, s.text);
        }
        size.width = std::max(size.width, x);
        ++size.lines;
    }
    return size;
}

std::unique_ptr<GlTexture> TextRasterizer::Render(std::string_view text, int pixelSize,
                                                  glm::vec3 colour, int maxWidth, Align align,
                                                  int outline) {
    std::vector<std::vector<Segment>> lines = Layout(text, pixelSize, colour, maxWidth);
    // Lines are spaced by the main font; a taller CJK glyph gets room below the last line.
    const int lineHeight = LineHeight(pixelSize);
    int ascent = 0, descent = 0, width = 0;
    for (auto& line : lines) {
        int x = 0;
        for (Segment& s : line) {
            s.width = TextWidth(s.font, s.text);
            x += s.width;
            ascent = std::max(ascent, TTF_FontAscent(s.font));
            // TTF_FontDescent is negative below the baseline, hence the sign change.
            descent = std::max(descent, -TTF_FontDescent(s.font));
        }
        width = std::max(width, x);
    }
    // Also guards the height below: with no lines the width is 0, so lines.size() - 1 cannot wrap
    // around.
    if (width <= 0 || lineHeight <= 0) {
        return nullptr;
    }
    // Three lines spaced 30 apart with ascent 26 and descent 8 need 30 * 2 + max(30, 34) = 94. The
    // last baseline is at 60 + 26 = 86, and its descent ends exactly at 94.
    int height =
        lineHeight * static_cast<int>(lines.size() - 1) + std::max(lineHeight, ascent + descent);
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        return nullptr;
    }
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    for (size_t l = 0; l < lines.size(); ++l) {
        int lineWidth = 0;
        for (const Segment& s : lines[l]) {
            lineWidth += s.width;
        }
        // In a picture 200 wide, a line of 150 starts at 0, 25 or 50.
        int x = align == Align::Left     ? 0
                : align == Align::Center ? (width - lineWidth) / 2
                                         : width - lineWidth;
        const int baseline = static_cast<int>(l) * lineHeight + ascent;
        for (const Segment& s : lines[l]) {
            const SDL_Color c{
                static_cast<Uint8>(std::clamp(s.colour.r, 0.0f, 1.0f) * 255.0f + 0.5f),
                static_cast<Uint8>(std::clamp(s.colour.g, 0.0f, 1.0f) * 255.0f + 0.5f),
                static_cast<Uint8>(std::clamp(s.colour.b, 0.0f, 1.0f) * 255.0f + 0.5f), 255};
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(s.font, s.text.c_str(), c)) {
                // Segments do not overlap: copy, so the alpha stays the glyphs' own.
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
                // Each segment is raised by its own font's ascent, so mixed fonts share one
                // baseline: with the baseline at 26, a font of ascent 20 starts at y = 6.
                // SDL_BlitSurface may write the clipped rectangle back into `at`, so the pen
                // position is kept apart in x.
                SDL_Rect at{x, baseline - TTF_FontAscent(s.font), glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs, nullptr, canvas, &at);
                SDL_FreeSurface(glyphs);
            }
            // Advances even when the glyphs could not be rendered, so the segments after them keep
            // their places.
            x += s.width;
        }
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_LockSurface(canvas);
    // Copied row by row because a surface's pitch can be larger than width * 4, while the pixel
    // buffer is tightly packed.
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch;
        std::copy_n(row, static_cast<size_t>(width) * 4,
                    pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
    }
    SDL_UnlockSurface(canvas);
    SDL_FreeSurface(canvas);
    if (outline > 0) {
        pixels = Outlined(pixels, width, height, outline);
        // Must follow Outlined, which takes the old size; the texture needs the grown one.
        width += 2 * outline;
        height += 2 * outline;
    }
    auto texture = std::make_unique<GlTexture>(width, height, pixels.data(), false);
    texture->ClampToEdge();
    return texture;
}

}  // namespace engine
