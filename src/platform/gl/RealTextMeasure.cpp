#include "platform/gl/RealTextMeasure.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextMeasure.h"

namespace engine {
namespace {

// Measured at one size and scaled: glyph widths grow with the size to within a pixel.
constexpr int kProbeSize = 96;

}  // namespace

void InstallRealTextMeasure(TextRasterizer& text) {
    SetTextMeasure([&text](std::string_view s, float characterSize, float maxWidth) {
        const int line = text.LineHeight(kProbeSize);
        if (line <= 0 || !(characterSize > 0.0f)) {
            return EstimateText(s, characterSize, maxWidth);
        }
        const float unitsPerPixel = characterSize / static_cast<float>(line);
        const int wrap = maxWidth > 0.0f
                             ? std::max(1, static_cast<int>(std::floor(maxWidth / unitsPerPixel)))
                             : 0;
        const TextRasterizer::Size m = text.Measure(s, kProbeSize, wrap);
        TextExtent e;
        e.width = static_cast<float>(m.width) * unitsPerPixel;
        e.lines = m.lines;
        e.height = static_cast<float>(m.lines) * characterSize;
        return e;
    });
}

void RemoveRealTextMeasure() {
    SetTextMeasure({});
}

}  // namespace engine
