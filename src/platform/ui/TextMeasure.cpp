/*
 * Sends measuring to the installed function, or to EstimateText while none is set. A change
 * affects later calls only; sizes already handed out are not measured again.
 */
#include "platform/ui/TextMeasure.h"

#include <utility>

namespace engine {
namespace {

TextMeasureFn& Current() {
    static TextMeasureFn fn;
    return fn;
}

}  // namespace

void SetTextMeasure(TextMeasureFn measure) {
    Current() = std::move(measure);
}

bool HasRealTextMeasure() {
    return static_cast<bool>(Current());
}

TextExtent MeasureText(std::string_view text, float characterSize, float maxWidth) {
    return Current() ? Current()(text, characterSize, maxWidth)
                     : EstimateText(text, characterSize, maxWidth);
}

}  // namespace engine
