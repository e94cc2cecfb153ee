#pragma once
// The language the UI's text is written in. A font that draws one code point in several
// regional forms (the Han characters of Noto Sans CJK: Japanese, Korean, Simplified and
// Traditional Chinese) draws it in this language's form; Unknown and the other languages get
// the Japanese form. Main thread only; labels drawn after a change show the new form.
#include "platform/app/SystemLanguage.h"

namespace engine {

void SetTextLanguage(SystemLanguage language);
SystemLanguage TextLanguage();

}  // namespace engine
