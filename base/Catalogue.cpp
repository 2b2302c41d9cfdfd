/*
 * Parses PO text line by line into a list of usable entries and a map from each source text to its
 * position in that list; translate looks a text up in the map and falls back to the text itself.
 * An entry is gathered across its msgid, msgstr and continuation lines. It is judged only when the
 * next flags, msgctxt or msgid line, or the end of input, finishes it.
 */
#include "base/Catalogue.h"

#include <cstring>
#include <sstream>

namespace {

// The text between the quotes of `line` (from its first quote), escapes read.
std::string quoted(const std::string& line) {
    std::string text;
    const std::size_t open = line.find('"');
    if (open == std::string::npos) return text;
    // Reading stops at the first unescaped quote, so anything after the closing quote is ignored;
    // a backslash as the last character is kept as itself.
    for (std::size_t i = open + 1; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            text += line[i];
            continue;
        }
        const char escaped = line[++i];
        // Any other escaped character, a quote or a backslash among them, stands for itself.
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    return text;
}

bool startsWith(const std::string& line, const char* keyword) { return line.rfind(keyword, 0) == 0; }

} // namespace

Catalogue::Catalogue(const std::string& poText) {
    std::istringstream in(poText);
    std::string line;
    int lineNumber = 0;
    // The entry being read; `target` is the string a continuation line extends.
    Entry entry;
    bool fuzzy = false;
    bool hasContext = false;
    bool plural = false;
    std::string* target = nullptr;
    const auto finish = [&]() {
        const bool usable = !entry.source.empty() && !entry.translation.empty() && !fuzzy && !hasContext && !plural &&
                            directivesOf(entry.source) == directivesOf(entry.translation);
        // When a source appears twice, its first usable translation wins and later ones are
        // dropped.
        if (usable && index.count(entry.source) == 0) {
            index.emplace(entry.source, entries.size());
            entries.push_back(entry);
        }
        entry = Entry();
        fuzzy = false;
        hasContext = false;
        plural = false;
        target = nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // Lines saved with CRLF endings read like LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (startsWith(line, "#,")) {
            // Flags come before the entry they mark: the previous one ends here.
            if (target != nullptr) finish();
            if (line.find("fuzzy") != std::string::npos) fuzzy = true;
        } else if (startsWith(line, "msgctxt")) {
            if (target != nullptr) finish();
            hasContext = true;
            target = nullptr;
        } else if (startsWith(line, "msgid ")) {
            if (target != nullptr) finish();
            entry.source = quoted(line);
            entry.line = lineNumber;
            target = &entry.source;
        } else if (startsWith(line, "msgstr")) {
            entry.translation = quoted(line);
            target = &entry.translation;
        } else if (startsWith(line, "\"") && target != nullptr) {
            *target += quoted(line);
        } else if (line.empty() || startsWith(line, "#")) {
            // A blank line or a comment ends nothing by itself; the next msgid does.
        } else {
            // msgid_plural and the like: the game shows no counted texts.
            plural = plural || startsWith(line, "msgid_plural");
            target = nullptr;
        }
    }
    // An entry still open at the end of input is judged like any other.
    if (!entry.source.empty()) finish();
}

std::string Catalogue::translate(const std::string& source) const {
    const auto found = index.find(source);
    return found == index.end() ? source : entries[found->second].translation;
}

std::vector<std::string> Catalogue::directivesOf(const std::string& text) {
    std::vector<std::string> directives;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t end = i + 1;
        while (end < text.size() && std::strchr("0123456789.-+ #lhzjt*", text[end]) != nullptr) ++end;
        // A lone trailing directive is kept as it stands, so a source and a translation that
        // differ there still compare unequal.
        if (end == text.size()) {
            directives.push_back(text.substr(i));
            break;
        }
        // "%%" is a literal percent and adds no directive.
        if (text[end] != '%') directives.push_back(text.substr(i, end - i + 1));
        i = end;
    }
    return directives;
}
