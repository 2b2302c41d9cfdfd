#include "tools/stage/StageCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <tuple>

#include "base/Catalogue.h"
#include "base/Common.h"
#include "base/GameFacts.h"
#include "frontend/KeyPrompt.h"
#include "frontend/ResultLayer.h"
#include "frontend/ResultScene.h"
#include "frontend/StageItem.h"
#include "frontend/StageLayer.h"
#include "frontend/StageScene.h"
#include "frontend/TitleNode.h"
#include "frontend/TitleScene.h"
#include "gameplay/GameScene.h"
#include "gameplay/PauseOverlay.h"
#include "world/DataLine.h"
#include "world/MapCreator.h"
#include "world/ShopBase.h"
#include "world/Split.h"

namespace {

const char* const STAGE_DATA_FILE = "Stage/StageData.txt";
const char* const SHOP_DATA_FILE = "Shop/ShopData.txt";
const char* const STAGE_LIST_FILE = "Select/Data.txt";
const char* const FONT_REPORT = "cannot open the font";
const char* const UTF8_BOM = "\xEF\xBB\xBF";

bool commentFontHas(char32_t codePoint) { return cocos2d::Label::fontHasGlyph(FONT_FILE, codePoint); }

// Every font the game could use draws a space or a kana: one that has
// neither did not open.
bool commentFontOpens() { return commentFontHas(U' ') || commentFontHas(U'\u3042'); }

auto place(const DataCheck::Problem& p) { return std::tie(p.file, p.line, p.column); }

// The engine's one line for a file it cannot load: what, and the file.
const std::regex ASSET_REPORT(
    R"#((?:TextureCache|SimpleAudioEngine|Label): (cannot (?:find|decode|open) the (?:image|sound|music|effect|font)) "([^"]+)")#");

// The check's frames plan pictures without drawing them: each is decoded once
// here, so that a broken body is reported as the game's first draw of it
// would report it.
void decodeShownPictures(DataCheck& check, const cocos2d::Node* node) {
    if (node == nullptr) return;
    if (const auto* sprite = dynamic_cast<const cocos2d::Sprite*>(node); sprite != nullptr) {
        if (!sprite->getFileName().empty()) check.decodes(sprite->getFileName());
    }
    for (const cocos2d::Node* child : node->getChildren()) decodeShownPictures(check, child);
}

// Builds every screen once, with a score and without; the engine names each
// file it cannot load, once.
std::vector<std::pair<std::string, std::string>> unloadableGameAssets(DataCheck& check) {
    std::vector<std::pair<std::string, std::string>> found;
    const cocos2d::LogSink previous = cocos2d::setLogSink([&found](const std::string& line) {
        std::smatch match;
        if (std::regex_search(line, match, ASSET_REPORT)) found.emplace_back(match[2], match[1]);
    });
    // Each made just before it runs: a frame drains the autoreleased ones.
    const std::vector<std::function<cocos2d::Scene*()>> screens = {
        [] { return TitleScene::create(); }, [] { return StageScene::create(); },
        [] { return GameScene::create(0, STARTING_DRYNESS); }, [] { return ResultScene::create(100); },
        [] { return ResultScene::create(0); }};
    for (const auto& screen : screens) {
        cocos2d::Director::getInstance()->runWithScene(screen());
        cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
        decodeShownPictures(check, cocos2d::Director::getInstance()->getRunningScene());
    }
    cocos2d::setLogSink(previous);
    return found;
}

// What the readers cannot see line by line: a byte order mark before the
// first line, and lines past the fixed number of stages.
void checkWholeFiles(std::vector<DataCheck::Problem>& problems) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    for (const std::string file : {STAGE_DATA_FILE, SHOP_DATA_FILE, STAGE_LIST_FILE}) {
        if (!files->isFileExist(file)) continue;
        const std::string text = files->getStringFromFile(file);
        if (text.rfind(UTF8_BOM, 0) == 0) {
            problems.push_back({file, 1, 1, DataCheck::Severity::ERROR,
                                "the file starts with a byte order mark, which the game reads as part of the first "
                                "line: save it as UTF-8 without one"});
        }
        if (file == SHOP_DATA_FILE) continue;
        const bool stages = file == STAGE_DATA_FILE;
        const std::vector<std::string> lines = split(text, '\n');
        // Blank lines at the end do no harm: the game never reads them.
        for (std::size_t line = stages ? STAGE_COUNT : RANDOM_STAGE; line < lines.size(); ++line) {
            if (lines[line].empty() || lines[line] == "\r") continue;
            problems.push_back({file, static_cast<int>(line) + 1, 1, DataCheck::Severity::ERROR,
                                std::string(stages ? "a line past the last stage" : "a line past the last board") +
                                    ": the number of stages is fixed at " + std::to_string(STAGE_COUNT) +
                                    " (STAGE_COUNT in "
                                    "base/GameFacts.h)" +
                                    (stages ? "" : ", the last one being the random stage, which has no board") +
                                    "; the game never reads this line"});
            break;
        }
    }
}

std::size_t utf8Length(const std::string& text, std::size_t at);

// The code point of the `length` bytes at `at` (a lone byte as itself).
char32_t codePointAt(const std::string& text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    char32_t point = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return point;
}

// Code points in the first `bytes` bytes of `text`.
int codePointsIn(const std::string& text, std::size_t bytes) {
    int count = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i)
        count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return count;
}

// Every catalogue under locale/ must translate each board's comment, and
// each of its entries must still match a text the game shows: a comment
// changed in the data file would otherwise lose its translation silently,
// and the stale entry would linger.
void checkTranslations(std::vector<DataCheck::Problem>& problems) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::u8path(files->getResourceRoot()) / "locale";
    std::vector<std::string> catalogueFiles;
    for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
        if (file.path().extension() == ".po") catalogueFiles.push_back("locale/" + file.path().filename().u8string());
    }
    std::sort(catalogueFiles.begin(), catalogueFiles.end());
    if (catalogueFiles.empty()) return;

    // Each board's comment as shown, with where its text starts in the data file.
    struct Comment {
        std::string shown;
        int line;
        int column;
    };
    std::vector<Comment> comments;
    const std::vector<std::string> lines = split(files->getStringFromFile(STAGE_LIST_FILE), '\n');
    for (int board = 0; board < RANDOM_STAGE && board < static_cast<int>(lines.size()); ++board) {
        const std::string& text = lines[static_cast<std::size_t>(board)];
        const std::vector<std::string> fields = split(text, ',');
        const std::vector<std::size_t> offsets = splitOffsets(text, ',');
        for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
            if (fields[i] != "S") continue;
            std::string shown;
            for (const std::string& row : split(fields[i + 1], '@')) shown += row + "\n";
            comments.push_back({shown, board + 1, codePointsIn(text, offsets[i + 1]) + 1});
            break;
        }
    }
    std::set<std::string> gameTexts = {PauseOverlay::HEADING, PauseOverlay::HINT_JAPANESE, TitleNode::PROMPT_TEXT};
    for (const std::string& text : ResultLayer::texts()) gameTexts.insert(text);
    for (const std::string& text : KeyPrompt::texts()) gameTexts.insert(text);
    for (const Comment& comment : comments) gameTexts.insert(comment.shown);

    for (const std::string& file : catalogueFiles) {
        const Catalogue catalogue(files->getStringFromFile(file));
        for (const Comment& comment : comments) {
            if (!catalogue.has(comment.shown)) {
                problems.push_back({STAGE_LIST_FILE, comment.line, comment.column, DataCheck::Severity::WARNING,
                                    "the comment has no translation in " + file + " (see docs/STAGES.md)"});
            }
        }
        for (const Catalogue::Entry& entry : catalogue.getEntries()) {
            if (gameTexts.count(entry.source) == 0) {
                problems.push_back({file, entry.line, 1, DataCheck::Severity::WARNING,
                                    "the entry matches no text the game shows any more"});
            }
            // Translations are set in the Latin font; a glyph it lacks shows as nothing.
            std::set<char32_t> missing;
            for (std::size_t i = 0; i < entry.translation.size();) {
                const std::size_t length = std::max<std::size_t>(utf8Length(entry.translation, i), 1);
                const char32_t point = codePointAt(entry.translation, i, length);
                if (point != U'\n' && !cocos2d::Label::fontHasGlyph(LATIN_FONT_FILE, point) &&
                    missing.insert(point).second) {
                    char name[16];
                    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned int>(point));
                    problems.push_back(
                        {file, entry.line, 1, DataCheck::Severity::WARNING,
                         std::string("the translation's font (") + LATIN_FONT_FILE + ") has no glyph for " + name});
                }
                i += length;
            }
        }
    }
}

// Bytes of the well-formed UTF-8 character at `at`, or 0.
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// Control bytes, and bytes that are no UTF-8, shown as C escapes, so that a
// message stays one line of text whatever the data holds.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8Length(text, i);
        if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        } else {
            out.append(text, i, length);
            i += length;
            continue;
        }
        ++i;
    }
    return out;
}

// A file the data names is reported at its place there already.
bool namedByData(const std::vector<DataCheck::Problem>& problems, const std::string& file) {
    return std::any_of(problems.begin(), problems.end(), [&file](const DataCheck::Problem& p) {
        return p.message.find('"' + file + '"') != std::string::npos;
    });
}

} // namespace

std::vector<DataCheck::Problem> StageCheck::run() {
    // Without its font every glyph would be missing: the font is named once,
    // as the screens that load it report it, instead.
    const bool fontOpens = commentFontOpens();
    DataCheck check(fontOpens ? DataCheck::GlyphTest(commentFontHas) : DataCheck::GlyphTest());
    // Past the engine's first frame, a picture loaded is not decoded ahead
    // in the background: the check decodes each one itself, once.
    cocos2d::Director::getInstance()->runWithScene(cocos2d::Scene::create());
    cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
    // Every reader reads anew: each node is dropped at once.
    for (int stage = 0; stage < STAGE_COUNT; ++stage) MapCreator::create(stage);
    const int shopLines = DataLine::lineCount(SHOP_DATA_FILE);
    // At least building 0, so that a missing or empty file is named.
    for (int building = 0; building < std::max(shopLines, 1); ++building) ShopBase::create(building, 0);
    for (int board = 0; board < RANDOM_STAGE; ++board) StageItem::create(board);
    cocos2d::AutoreleasePool::getInstance().clear();

    std::vector<DataCheck::Problem> problems = check.problems();
    checkWholeFiles(problems);
    checkTranslations(problems);
    std::vector<std::pair<std::string, std::string>> assets = unloadableGameAssets(check);
    if (!fontOpens) assets.emplace_back(FONT_FILE, FONT_REPORT);
    std::set<std::string> named;
    for (const auto& [file, what] : assets) {
        if (!namedByData(problems, file) && named.insert(file).second)
            problems.push_back({file, 1, 1, DataCheck::Severity::ERROR, what + ", the game loads it"});
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const DataCheck::Problem& a, const DataCheck::Problem& b) { return place(a) < place(b); });
    return problems;
}

std::string StageCheck::format(const DataCheck::Problem& problem) {
    return problem.file + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
           (problem.severity == DataCheck::Severity::ERROR ? "error: " : "warning: ") + escaped(problem.message);
}
