#pragma once
// Puts the rasterizer's fonts behind MeasureText (TextMeasure.h), so labels fit their boxes by
// the glyphs that are drawn. The rasterizer must outlive the install; RemoveRealTextMeasure
// puts the estimate back. Main thread only; needs no GL context.
#include "platform/gl/TextRasterizer.h"

namespace engine {

void InstallRealTextMeasure(TextRasterizer& text);
void RemoveRealTextMeasure();

}  // namespace engine
