/*
 * Keeps the chosen language, an optional command-line request and the loaded catalogue as
 * file-scoped state shared by all the static members. start resolves the request, the kept choice
 * and the desktop list to one code and hands it to choose. choose replaces the catalogue and the
 * resource search paths, which translate and font then read.
 */
#include "base/Language.h"

#include "base/Common.h"
#include "base/GameFacts.h"

namespace {

Language::Code chosen = Language::Code::JAPANESE;
std::optional<Language::Code> requested;

Catalogue& catalogue() {
    static Catalogue shown;
    return shown;
}

} // namespace

std::optional<Language::Code> Language::fromName(const std::string& name) {
    if (name == "ja") return Code::JAPANESE;
    if (name == "en") return Code::ENGLISH;
    return std::nullopt;
}

const char* Language::nameOf(Code code) { return code == Code::ENGLISH ? "en" : "ja"; }

Language::Code Language::fromDesktop(const std::vector<std::string>& codes) {
    for (const std::string& code : codes) {
        if (const std::optional<Code> known = fromName(code)) return *known;
    }
    // A list naming only other languages, such as {"de", "fr"}, gives English; an empty list gives
    // Japanese.
    return codes.empty() ? Code::JAPANESE : Code::ENGLISH;
}

void Language::request(std::optional<Code> code) { requested = code; }

void Language::start(std::optional<Code> kept) {
    if (!kept) kept = fromDesktop(cocos2d::Application::getPreferredLanguageCodes());
    choose(requested.value_or(*kept));
}

void Language::choose(Code code) {
    chosen = code;
    const std::string file = catalogueFile(code);
    // Japanese has no catalogue file, so it gets an empty catalogue and every text passes through
    // unchanged.
    catalogue() = file.empty() ? Catalogue() : Catalogue(cocos2d::FileUtils::getInstance()->getStringFromFile(file));
    cocos2d::FileUtils::getInstance()->setSearchPaths(
        code == Code::JAPANESE ? std::vector<std::string>{""} : std::vector<std::string>{nameOf(code), ""});
}

void Language::toggle() { choose(chosen == Code::JAPANESE ? Code::ENGLISH : Code::JAPANESE); }

Language::Code Language::current() { return chosen; }

std::string Language::translate(const std::string& japanese) { return catalogue().translate(japanese); }

const char* Language::font() { return chosen == Code::JAPANESE ? FONT_FILE : LATIN_FONT_FILE; }

std::string Language::catalogueFile(Code code) {
    return code == Code::JAPANESE ? std::string() : std::string("locale/") + nameOf(code) + ".po";
}
