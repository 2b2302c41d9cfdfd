#pragma once
#include <functional>
#include <string>
#include <vector>

namespace cocos2d {

// The ISO 639 code ("ja", "en") at the start of a locale or language tag:
// "en_GB.UTF-8", "de-DE" and "ja" give "en", "de" and "ja". The C and POSIX
// locales name no language and give "", as does anything not a code.
std::string languageCodeOf(const std::string& name);

// The languages a POSIX desktop asks for, most wanted first, read as GNU
// gettext reads them: the locale of messages is the first variable set of
// LC_ALL, LC_MESSAGES and LANG; under it, a LANGUAGE list ("de:en") comes
// first. A C or POSIX locale (or none) asks for no language, whatever
// LANGUAGE says, as gettext ignores LANGUAGE there. `variable` returns a
// variable's value or null.
std::vector<std::string> languagesFromLocaleVariables(const std::function<const char*(const char*)>& variable);

} // namespace cocos2d
