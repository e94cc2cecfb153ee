#include "platform/gl/RealTextMeasure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/TextMeasure.h"

namespace engine {
namespace {

// Measured at one size and scaled: glyph widths grow with the size to within a pixel.
constexpr int kProbeSize = 96;

}  // namespace

void InstallRealTextMeasure(TextRasterizer& text) {
    // Counters change their text every frame and a fit measures a few sizes: remember the
    // probe-size layouts (the same at every size), forgetting them all when there are many.
    auto cache = std::make_shared<std::unordered_map<std::string, TextRasterizer::Size>>();
    SetTextMeasure([&text, cache](std::string_view s, float characterSize, float maxWidth) {
        const int line = text.LineHeight(kProbeSize);
        if (line <= 0 || !(characterSize > 0.0f)) {
            return EstimateText(s, characterSize, maxWidth);
        }
        const float unitsPerPixel = characterSize / static_cast<float>(line);
        const int wrap = maxWidth > 0.0f
                             ? std::max(1, static_cast<int>(std::floor(maxWidth / unitsPerPixel)))
                             : 0;
        std::string key = std::to_string(wrap) + '|';
        key += s;
        auto it = cache->find(key);
        if (it == cache->end()) {
            if (cache->size() > 4096) {
                cache->clear();
            }
            it = cache->emplace(std::move(key), text.Measure(s, kProbeSize, wrap)).first;
        }
        const TextRasterizer::Size m = it->second;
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
