#pragma once
#include <map>
#include <string>
#include <vector>

// One language's translations in gettext's PO format, read by the game
// itself: the language is chosen while the game runs, on every platform,
// whatever the process's locale, which glibc's gettext() (bound to
// setlocale and the locales installed) cannot do.
//
// Reads what translators' tools write: comments, continued strings, the
// escapes \n \t \" \\, msgctxt (an entry with a context is not used: the game
// asks by text alone). The header, fuzzy entries and empty translations
// are left out, as gettext leaves them out; so is a translation whose
// printf directives ("%d") differ from its source's, which would read the
// wrong argument.
class Catalogue {
public:
    struct Entry {
        std::string source;      // msgid: the designed Japanese text
        std::string translation; // msgstr
        int line = 0;            // of the msgid, counted from 1
    };

    // An empty catalogue: every text stays as it is.
    Catalogue() = default;
    explicit Catalogue(const std::string& poText);

    // The translation of `source`, or `source` itself when there is none.
    std::string translate(const std::string& source) const;
    bool has(const std::string& source) const { return index.count(source) != 0; }
    // Every usable entry, in the order of the file.
    const std::vector<Entry>& getEntries() const { return entries; }

    // The printf directives of `text` in order ("%d", "%%" left out).
    static std::vector<std::string> directivesOf(const std::string& text);

private:
    std::vector<Entry> entries;
    std::map<std::string, std::size_t> index;
};
