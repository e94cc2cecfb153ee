#pragma once
// How big a label's text is. The window backend installs the real font's measure when it has
// its fonts; without one (headless, no font) the estimate of TextLayout.h stands in, so a
// layout check that wants the real metrics installs them itself (TextRasterizer).
//
// The measure takes text with colour codes, a character size (line height in local units) and
// a wrap width (local units, <= 0: no wrapping), and gives the size in local units. Main thread.
#include <functional>
#include <string_view>

#include "platform/ui/TextLayout.h"

namespace engine {

using TextMeasureFn =
    std::function<TextExtent(std::string_view text, float characterSize, float maxWidth)>;

// An empty function puts the estimate back.
void SetTextMeasure(TextMeasureFn measure);
TextExtent MeasureText(std::string_view text, float characterSize, float maxWidth);
// Whether a real font measures (false: the estimate).
bool HasRealTextMeasure();

}  // namespace engine
