/*
 * Checks two locale helpers: languageCodeOf, which takes the language part of a locale name or
 * tag, and languagesFromLocaleVariables, which turns locale variables into an ordered list of
 * language codes. The second is fed through read, which stands in for the environment with a map,
 * so each case sets exactly the variables it names and no others.
 */
#include "DesktopLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using cocos2d::languageCodeOf;
using cocos2d::languagesFromLocaleVariables;

namespace {

// One environment and the codes expected from it, in order; a variable missing from the map reads
// as unset, which is not the same as one set to an empty string.
struct Case {
    std::map<std::string, std::string> variables;
    std::vector<std::string> expected;
};

// Answers each lookup from the map, giving null for a name not in it; the returned pointers stay
// valid because the map outlives the call.
std::vector<std::string> read(const std::map<std::string, std::string>& variables) {
    return languagesFromLocaleVariables([&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

} // namespace

TEST(DesktopLanguageTest, CodeIsTheLanguagePartOfALocaleOrTag) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ja_JP.UTF-8", "ja"}, {"en_GB.UTF-8", "en"}, {"de_DE", "de"},
        {"en-US", "en"},       {"ja", "ja"},          {"sr_RS@latin", "sr"},
        {"FR_fr", "fr"},       {"fil_PH", "fil"},     {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},         {"", ""},
        {"12_34", ""},         {"english", ""},
    };
    // FR_fr lowers to fr and fil keeps all three letters, while C, POSIX, digits and a plain word
    // such as english give an empty code.
    for (const auto& [name, code] : cases) EXPECT_EQ(languageCodeOf(name), code) << name;
}

TEST(DesktopLanguageTest, VariablesAreReadInGettextsOrder) {
    const std::vector<Case> cases = {
        {{}, {}},
        {{{"LANG", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANGUAGE", ""}}, {}},
        {{{"LANG", "C"}}, {}},
        {{{"LANG", "POSIX"}}, {}},
        {{{"LANG", "ja_JP.UTF-8"}}, {"ja"}},
        {{{"LANG", "en_GB.UTF-8"}}, {"en"}},
        {{{"LANG", "de_DE"}}, {"de"}},
        // LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, {"en"}},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, {"de"}},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""}}, {"ja"}},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}, {}},
        // LANGUAGE lists come first, the locale's language after them...
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:ja:en"}}, {"fr", "ja", "en", "de"}},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja_JP::en"}}, {"ja", "en"}},
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", ""}}, {"ja"}},
        // ...but not under the C locale, where gettext ignores them.
        {{{"LANGUAGE", "en"}}, {}},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en:ja"}}, {}},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Lists the case's variables in the map's alphabetical order, so a failure names the
        // environment that produced it.
        for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
        EXPECT_EQ(read(c.variables), c.expected) << shown;
    }
}
