/*
 * Holds the process-wide quality, language and hash variables with their values before start-up,
 * turns the system language into a game language, and builds the version text from the digits of
 * ProgramVersion.
 */
#include "definitions/GameDefine.h"

GameQuality GameDefine::rtProgramQuality = GameQuality::High;
eNATIONCODE GameDefine::NationCode = eNATIONCODE::EN;
int GameDefine::bodyhashcode = 0;

eNATIONCODE GameDefine::GetNationCode() {
    return NationCodeFromLanguage(engine::GetSystemLanguage());
}

eNATIONCODE GameDefine::NationCodeFromLanguage(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return eNATIONCODE::CN;
        case SystemLanguage::ChineseTraditional:
            return eNATIONCODE::TW;
        case SystemLanguage::Korean:
            return eNATIONCODE::KO;
        // A new language needs its own case here, or it starts in English.
        default:
            return eNATIONCODE::EN;
    }
}

std::string GameDefine::VersionLabel() {
    // 263 is 0x107, so the digits are 1, 0 and 7.
    const auto digits = VersionDigits();
    return "ver " + std::to_string(digits[0]) + "." + std::to_string(digits[1]) + "." +
           std::to_string(digits[2]);
}
