/*
 * Turns a language code into the enum by searching a fixed table from its start.
 */
#include "services/localization/language.h"

namespace dv::services {

Language languageOfCode(std::string_view code) {
    using enum Language;
    // Several codes may share a language, as "no", "nb" and "nn" do. The comparison is exact, so
    // "EN" or "en-US" gives Other.
    static constexpr std::pair<std::string_view, Language> CODES[] = {
        {"en", English},    {"ar", Arabic},     {"fr", French},    {"de", German},     {"it", Italian},
        {"pt", Portuguese}, {"ru", Russian},    {"es", Spanish},   {"lt", Lithuanian}, {"da", Danish},
        {"no", Norwegian},  {"nb", Norwegian},  {"nn", Norwegian}, {"sv", Swedish},    {"tr", Turkish},
        {"id", Indonesian}, {"in", Indonesian},
    };
    for (const auto& [known, language] : CODES) {
        if (known == code) {
            return language;
        }
    }
    return Other;
}

} // namespace dv::services
