/*
 * Holds one language for the whole process, Unknown until set; changing it notifies nobody.
 */
#include "platform/ui/TextLanguage.h"

namespace engine {
namespace {

SystemLanguage s_Language = SystemLanguage::Unknown;

}  // namespace

void SetTextLanguage(SystemLanguage language) {
    s_Language = language;
}

SystemLanguage TextLanguage() {
    return s_Language;
}

}  // namespace engine
