#pragma once
// The engine's language for an ISO 639-1 code ("zh", "en", "zh_TW" and "zh-Hant" also work: only the
// part before '_' or '-' counts). Shared by the platforms that learn the device language as a code.
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Application.h"

namespace engine {

inline LanguageType languageFromCode(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, LanguageType>, 12> kCodes{{
        {"en", LanguageType::English},
        {"zh", LanguageType::Chinese},
        {"fr", LanguageType::French},
        {"it", LanguageType::Italian},
        {"de", LanguageType::German},
        {"es", LanguageType::Spanish},
        {"ru", LanguageType::Russian},
        {"ko", LanguageType::Korean},
        {"ja", LanguageType::Japanese},
        {"hu", LanguageType::Hungarian},
        {"pt", LanguageType::Portuguese},
        {"ar", LanguageType::Arabic},
    }};
    const std::string_view language = code.substr(0, code.find_first_of("_-"));
    const auto* match = std::find_if(kCodes.begin(), kCodes.end(),
                                     [language](const auto& entry) { return entry.first == language; });
    return match != kCodes.end() ? match->second : LanguageType::English;
}

} // namespace engine
