#pragma once
#include <optional>
#include <string>
#include <vector>

#include "base/Catalogue.h"

// The language the game shows its texts in: Japanese, as designed, or
// English. Every text on screen is written in the code and data files in
// Japanese and shown through `translate`, which looks it up in the chosen
// language's catalogue (`locale/<code>.po`); pictures with lettering are
// found first in the language's own resource folder (`<code>/`). Log lines
// never go through it: they read the same in every language.
class Language {
public:
    enum class Code { JAPANESE, ENGLISH };

    // "ja" or "en"; nothing for any other name.
    static std::optional<Code> fromName(const std::string& name);
    static const char* nameOf(Code code);
    // The language for the desktop's list of wanted languages (ISO 639
    // codes, most wanted first): the first of Japanese and English it
    // names; English when it names only others; Japanese when it names
    // none (the C or POSIX locale), so the game stays as designed there.
    static Code fromDesktop(const std::vector<std::string>& codes);

    // A language asked for on the command line (nothing: none asked);
    // `start` prefers it to any other.
    static void request(std::optional<Code> code);
    // At launch: the requested language, else the `kept` one (the player's
    // last choice with L), else the desktop's.
    static void start(std::optional<Code> kept = std::nullopt);
    // Shows everything built from now on in `code`: loads its catalogue and
    // puts its resource folder first in the search.
    static void choose(Code code);
    // Japanese to English and back.
    static void toggle();
    static Code current();

    // What the screen shows for the designed Japanese `japanese`: its
    // translation in the current language, or the text itself.
    static std::string translate(const std::string& japanese);
    // The font texts of the current language are set in.
    static const char* font();
    // The resource path of `code`'s catalogue; Japanese has none.
    static std::string catalogueFile(Code code);

    Language() = delete;
};
