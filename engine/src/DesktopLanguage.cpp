/*
 * Reduces locale and language tags to bare language codes and builds, from POSIX locale variables,
 * the ordered list of languages a desktop asks for. The list takes the LANGUAGE entries first,
 * dropping repeats and anything not a code, then adds the locale's own code at the end unless it
 * is already there.
 */
#include "DesktopLanguage.h"

#include <algorithm>
#include <cctype>

namespace cocos2d {

std::string languageCodeOf(const std::string& name) {
    // The code ends at the first territory, codeset or modifier separator; with none, npos keeps
    // the whole name, so "de-DE" gives "de" and "ja" stays "ja".
    const std::size_t end = name.find_first_of("_-.@");
    std::string code = name.substr(0, end);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Two or three letters (ISO 639-1 or -2); "c" is the C locale, not a language.
    const bool letters = std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::islower(c) != 0; });
    if (!letters || code.size() < 2 || code.size() > 3) return {};
    return code;
}

std::vector<std::string> languagesFromLocaleVariables(const std::function<const char*(const char*)>& variable) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    const std::string localeCode = languageCodeOf(locale);
    // An unset, C or POSIX locale ends here with an empty list, before LANGUAGE is read.
    if (localeCode.empty()) return {};

    std::vector<std::string> codes;
    const char* list = variable("LANGUAGE");
    const std::string languages = list != nullptr ? list : "";
    std::size_t start = 0;
    // The loop runs while start <= size so the entry after the last colon is read; an unset
    // LANGUAGE makes one pass over "" and adds nothing. For "de:en": the colon at 2 gives "de",
    // then npos clamps to 5 and gives "en", and start 6 ends the loop.
    while (start <= languages.size()) {
        const std::size_t colon = std::min(languages.find(':', start), languages.size());
        const std::string code = languageCodeOf(languages.substr(start, colon - start));
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        start = colon + 1;
    }
    // With LANGUAGE "de:en" and LANG "fr_FR", the result is de, en, fr.
    if (std::find(codes.begin(), codes.end(), localeCode) == codes.end()) codes.push_back(localeCode);
    return codes;
}

} // namespace cocos2d
