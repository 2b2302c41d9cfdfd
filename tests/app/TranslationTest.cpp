// The game's texts in both languages: every screen shows its words from the
// chosen catalogue, the English ones fit where the Japanese ones stand, the
// fonts draw every character, the catalogue covers exactly what the game can
// show, and the log reads the same in either language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Catalogue.h"
#include "base/GameFacts.h"
#include "base/Language.h"
#include "frontend/KeyPrompt.h"
#include "frontend/TitleLayer.h"
#include "gameplay/PauseOverlay.h"
#include "support/FullCycle.h"
#include "support/GameQueries.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/SeedControl.h"

using Code = Language::Code;
using testsupport::findChild;
using testsupport::runningLayer;

namespace {

// What one play through the screens showed, and the log it wrote.
struct Shown {
    // The full path the prompt's file name resolves to; the test compares only its trailing part.
    std::string prompt; // the title prompt's picture, as found
    std::string comment;
    std::vector<std::string> pause;
    std::vector<std::string> result;
    int score = 0;
    std::vector<std::string> log;
};

// Only direct children that are visible labels count, in child order; a null node gives an empty
// list.
std::vector<std::string> labelTexts(cocos2d::Node* node) {
    std::vector<std::string> texts;
    if (node == nullptr) return texts;
    for (cocos2d::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<cocos2d::Label*>(child); label != nullptr && label->isVisible()) {
            texts.push_back(label->getString());
        }
    }
    return texts;
}

std::string formatted(const std::string& text, int score) {
    char line[256];
    // The text is used as a format with one int argument; a text with one %d and score 187 comes
    // back with 187 in its place, and a text without a conversion comes back unchanged. Output
    // past 255 bytes is cut off.
    std::snprintf(line, sizeof line, text.c_str(), score); // NOLINT: the templates under test take one int
    return line;
}

// The code points of a UTF-8 text.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // anything else four. Continuation bytes are not checked.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        // The lead's payload bits start the point; each continuation byte then adds six bits. For
        // E3 83 9D: 0x3, then 0xC3, then 0x30DD.
        char32_t point = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        // A sequence cut off at the end of the text stops early, and the outer index then moves
        // past the end, which ends the loop.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

Catalogue english() {
    // Reads the English catalogue through FileUtils, so the file name is resolved against the
    // game's resource search paths.
    return Catalogue(cocos2d::FileUtils::getInstance()->getStringFromFile(Language::catalogueFile(Code::ENGLISH)));
}

class TranslationTest : public ::testing::Test {
protected:
    // Tests choose English, so the language is set back to Japanese to keep later tests from
    // starting in English.
    void TearDown() override { Language::choose(Code::JAPANESE); }

    // The stage select, settled on its first boards.
    static StageLayer* openStageSelect(cocos2d::testing::Headless& headless) {
        headless.runWithScene(StageScene::create());
        headless.step(2);
        return runningLayer<StageLayer>();
    }

    // Title, stage 1 with a pause in its play, the result, back to the title.
    static Shown playThrough(Code language) {
        // The language is chosen before any scene exists, so every screen is built in it from the
        // start.
        Language::choose(language);
        Shown shown;
        // Both languages use seed 7, so the two runs play the same stage the same way and reach
        // the same score, which the test compares.
        testsupport::SeedControl seeds(7);
        testsupport::LogCapture log;
        {
            // The headless game lives only in this block, so the log is copied after everything it
            // writes while closing.
            cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
            headless.runWithScene(TitleScene::create());
            testsupport::FullCycle game(headless);
            game.step(2);
            // The picture the prompt's name leads to in this language.
            shown.prompt = cocos2d::FileUtils::getInstance()->fullPathForFilename(
                runningLayer<TitleLayer>()->titleNode->tapPrompt->getFileName());
            EXPECT_TRUE(game.toSelect()) << game.failure;
            game.step(3);
            shown.comment = runningLayer<StageLayer>()->commentLabel->getString();
            EXPECT_TRUE(game.toPlay(0)) << game.failure;
            game.step(30);
            // Pressing P, holding it two frames and releasing it pauses the play; the overlay is
            // read while paused, and the second tap resumes.
            headless.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_P);
            game.step(2);
            headless.keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_P);
            shown.pause = labelTexts(runningLayer<GameLayer>()->pauseOverlay);
            headless.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_P);
            game.step(2);
            headless.keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_P);
            EXPECT_TRUE(game.toResult(testsupport::PlayStyle{})) << game.failure;
            // 360 frames pass before the result's labels are read, so the lines shown after a
            // delay are included.
            game.step(6 * 60);
            shown.result = labelTexts(runningLayer<ResultLayer>());
            shown.score = game.score;
            EXPECT_TRUE(game.toTitle()) << game.failure;
        }
        shown.log = log.lines;
        return shown;
    }
};

} // namespace

TEST_F(TranslationTest, EveryScreenSpeaksTheChosenLanguageAndTheLogStaysTheSame) {
    const Shown japanese = playThrough(Code::JAPANESE);
    const Shown english = playThrough(Code::ENGLISH);
    ASSERT_GT(japanese.score, 0) << "a straight walk clears stage 1";
    // The Japanese run's score fills both rows, since the English run must reach the same score.
    const std::string score = std::to_string(japanese.score);
    struct Expected {
        const Shown& shown;
        const char* promptFolder;
        std::string comment;
        std::vector<std::string> pause;
        std::vector<std::string> result;
    };
    const std::vector<Expected> table = {
        {japanese,
         "resources/tapS.png",
         "はじめての\nおつかい\nおちゃやさんまで\n",
         {"ポーズ PAUSE", PauseOverlay::HINT_ENGLISH, "Return: つづける ・ Escape: タイトルへ"},
         {"!!クリア!!", "あまりぬれなかった！", "スコアは" + score, "ヤッタネ!!"}},
        {english,
         "resources/en/tapS.png",
         "My first errand:\noff to the\ntea shop\n",
         {"PAUSE", "Return: continue · Escape: back to the title"},
         {"!! Clear !!", "I hardly got wet!", "Your score: " + score, "You did it!!"}},
    };
    for (const Expected& row : table) {
        const std::string& prompt = row.shown.prompt;
        // Only the end of the resolved path is compared: the English prompt must resolve to the
        // copy under en/, the Japanese one to the root copy.
        EXPECT_EQ(prompt.substr(prompt.size() - std::string(row.promptFolder).size()), row.promptFolder);
        EXPECT_EQ(row.shown.comment, row.comment);
        EXPECT_EQ(row.shown.pause, row.pause);
        EXPECT_EQ(row.shown.result, row.result);
    }
    EXPECT_EQ(english.score, japanese.score);
    EXPECT_FALSE(japanese.log.empty());
    // Log text must not depend on the language, so both runs' lines match one for one.
    EXPECT_EQ(english.log, japanese.log) << "log lines are the same in every language";
}

TEST_F(TranslationTest, LOnTheTitleSwitchesAtOnceAndBack) {
    cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
    headless.runWithScene(TitleScene::create());
    headless.step(2);
    // The prompt stays the same sprite across switches; only its texture changes.
    cocos2d::Sprite* prompt = runningLayer<TitleLayer>()->titleNode->tapPrompt;
    const cocos2d::Texture2D* japanese = prompt->getTexture();
    // One full tap of L: press, a frame, release, a frame.
    const auto pressL = [&headless]() {
        headless.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_L);
        headless.step(1);
        headless.keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_L);
        headless.step(1);
    };
    KeyPrompt* keys = runningLayer<TitleLayer>()->keyPrompt;
    pressL();
    EXPECT_EQ(Language::current(), Code::ENGLISH);
    EXPECT_NE(prompt->getTexture(), japanese);
    // Swapping the texture leaves exactly one running action on the prompt.
    EXPECT_EQ(prompt->getNumberOfRunningActions(), 1u) << "the prompt still blinks";
    // L is a key: the key prompt shows, in the new language.
    EXPECT_TRUE(keys->isVisible());
    EXPECT_EQ(keys->label->getString(), "Return: start");
    pressL();
    EXPECT_EQ(Language::current(), Code::JAPANESE);
    // Switching back gives the very same texture object that was shown at first.
    EXPECT_EQ(prompt->getTexture(), japanese);
    EXPECT_EQ(keys->label->getString(), "Return: スタート");
}

TEST_F(TranslationTest, BoardCommentsAndMissLinesComeFromTheCatalogue) {
    for (const Code language : {Code::JAPANESE, Code::ENGLISH}) {
        Language::choose(language);
        cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
        StageLayer* layer = openStageSelect(headless);
        ASSERT_NE(layer, nullptr);
        // Stages 6 and 21 carry the hints they need; 30 is the random board.
        const std::vector<std::pair<int, std::string>> boards = {
            {5, "Let's buy flowers.\nThe tofu shop's\neaves are short\n"},
            {20, "Follow from behind\nso you don't\nmake them angry\n"},
            {RANDOM_STAGE, "random"},
        };
        for (const auto& [index, inEnglish] : boards) {
            // The arrow keys turn the wheel one board a press.
            for (int press = 0; press < STAGE_COUNT && layer->selectedIndex != index; ++press) {
                headless.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
                headless.step(1);
                headless.keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
                headless.step(20);
            }
            ASSERT_EQ(layer->selectedIndex, index);
            // Boards keep their Japanese comment, so in Japanese the label must show it unchanged.
            const std::string& japanese = layer->boards.at(static_cast<std::size_t>(index))->comment;
            EXPECT_EQ(layer->commentLabel->getString(), language == Code::ENGLISH ? inEnglish : japanese) << index;
        }

        // A score of 0 gives the miss screen, whose four lines are checked below.
        headless.runWithScene(ResultScene::create(0));
        headless.step(6 * 60);
        const std::vector<std::string> miss = labelTexts(runningLayer<ResultLayer>());
        const std::vector<std::string> expected =
            language == Code::ENGLISH
                ? std::vector<std::string>{"!! Miss !!", "Far too wet!!", "Home now, try again later",
                                           "Sharing an umbrella is hard..."}
                : std::vector<std::string>{"!!ミス!!", "ぬれすぎた!!", "いったん帰ってまた今度いこう",
                                           "アイアイガサって大変..."};
        EXPECT_EQ(miss, expected);
    }
}

// The kept record's line under the result and the key prompt at its end, in
// each language, inside the result's frame.
TEST_F(TranslationTest, TheRecordsLineAndTheResultsPromptComeFromTheCatalogue) {
    constexpr float RESULT_FRAME = 60.0f; // design points inside the screen's edge
    constexpr int BEST = 150;
    struct Case {
        Code language;
        ResultBest::Kind kind;
        const char* line;
        const char* prompt;
    };
    const std::vector<Case> cases = {
        {Code::JAPANESE, ResultBest::Kind::BEST_SO_FAR, "いままでのベスト 150", "Return: つぎへ"},
        {Code::JAPANESE, ResultBest::Kind::NEW_BEST, "ベストこうしん!! 150", "Return: つぎへ"},
        {Code::ENGLISH, ResultBest::Kind::BEST_SO_FAR, "Best so far: 150", "Return: next"},
        {Code::ENGLISH, ResultBest::Kind::NEW_BEST, "New best!! 150", "Return: next"},
    };
    for (const Case& c : cases) {
        Language::choose(c.language);
        cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
        // The result is built with a score equal to the best, so the line shows 150 in both kinds.
        headless.runWithScene(ResultScene::create(BEST, ResultBest{c.kind, BEST}));
        // A key press makes the key prompt appear; on the result it has no other effect.
        headless.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW); // nothing here but the prompt
        headless.step(6 * 60);
        auto* layer = runningLayer<ResultLayer>();
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->bestLabel, nullptr);
        EXPECT_EQ(layer->bestLabel->getString(), c.line);
        const cocos2d::Rect box = layer->bestLabel->getBoundingBox();
        EXPECT_GE(box.getMinX(), RESULT_FRAME) << c.line;
        // The line must stay inside the umbrella frame on both sides.
        EXPECT_LE(box.getMaxX(), SCREEN_SIZE.width - RESULT_FRAME) << c.line;
        EXPECT_TRUE(layer->keyPrompt->isVisible()) << c.line;
        EXPECT_EQ(layer->keyPrompt->label->getString(), c.prompt);
    }
}

TEST_F(TranslationTest, EveryCommentStaysOnTheChalkboardAndEveryResultLineOnTheScreen) {
    // The chalkboard's wooden frame, design points inside its picture's edge.
    constexpr float BOARD_FRAME = 26.0f;
    // The result's umbrella frame stands this far inside the screen's edge.
    constexpr float RESULT_FRAME = 60.0f;
    for (const Code language : {Code::JAPANESE, Code::ENGLISH}) {
        Language::choose(language);
        cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
        StageLayer* layer = openStageSelect(headless);
        ASSERT_NE(layer, nullptr);
        cocos2d::Rect board;
        for (cocos2d::Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<cocos2d::Sprite*>(child);
            const std::string name = sprite == nullptr ? "" : sprite->getFileName();
            // 22 is the length of "StageBoard_comment.png", so the match finds that picture
            // whatever folder its full name carries.
            if (name.size() >= 22 && name.substr(name.size() - 22) == "StageBoard_comment.png") {
                board = sprite->getBoundingBox();
            }
        }
        // A zero width means no comment board was found.
        ASSERT_GT(board.size.width, 0.0f);
        // The board shrunk by the frame width on every side is where text may stand.
        const cocos2d::Rect inside(board.getMinX() + BOARD_FRAME, board.getMinY() + BOARD_FRAME,
                                   board.size.width - 2 * BOARD_FRAME, board.size.height - 2 * BOARD_FRAME);
        for (StageItem* item : layer->boards) {
            // Every board's comment is set in the current language and measured; both corners of
            // its box must lie inside the board's inside.
            layer->commentLabel->setString(Language::translate(item->comment));
            const cocos2d::Rect text = layer->commentLabel->getBoundingBox();
            EXPECT_TRUE(inside.containsPoint({text.getMinX(), text.getMinY()}) &&
                        inside.containsPoint({text.getMaxX(), text.getMaxY()}))
                << Language::nameOf(language) << ": \"" << layer->commentLabel->getString() << "\" is "
                << text.size.width << " x " << text.size.height << " at " << text.getMinX() << ", " << text.getMinY()
                << "; the board's inside ends at " << inside.getMaxX() << ", " << inside.getMinY();
        }

        // The widest score the result can show, and a miss.
        for (const int score : {STARTING_DRYNESS, 0}) {
            headless.runWithScene(ResultScene::create(score));
            headless.step(2);
            for (cocos2d::Label* line : runningLayer<ResultLayer>()->resultLabels) {
                const cocos2d::Rect box = line->getBoundingBox();
                EXPECT_GE(box.getMinX(), RESULT_FRAME) << line->getString();
                EXPECT_LE(box.getMaxX(), SCREEN_SIZE.width - RESULT_FRAME) << line->getString();
            }
        }
    }
}

TEST_F(TranslationTest, TheFontsDrawEveryCharacterOfTheCatalogue) {
    const Catalogue catalogue = english();
    ASSERT_FALSE(catalogue.getEntries().empty());
    // The English hint is drawn with the Latin font; each entry's source is checked against
    // FONT_FILE and its translation against LATIN_FONT_FILE.
    std::vector<std::pair<std::string, const char*>> texts = {{PauseOverlay::HINT_ENGLISH, LATIN_FONT_FILE}};
    for (const Catalogue::Entry& entry : catalogue.getEntries()) {
        texts.emplace_back(entry.source, FONT_FILE);
        texts.emplace_back(entry.translation, LATIN_FONT_FILE);
    }
    for (const auto& [text, font] : texts) {
        for (const char32_t point : codePoints(text)) {
            // Newlines break lines and are never drawn, so they need no glyph.
            if (point == U'\n') continue;
            EXPECT_TRUE(cocos2d::Label::fontHasGlyph(font, point))
                << font << " has no glyph for U+" << std::hex << static_cast<unsigned int>(point) << " in \"" << text
                << "\"";
        }
    }
}

TEST_F(TranslationTest, TheCatalogueTranslatesExactlyWhatTheGameCanShow) {
    const Catalogue catalogue = english();
    const int score = 187;
    // Every Japanese text, as the screens show it in Japanese.
    std::set<std::string> shown = {PauseOverlay::HEADING, PauseOverlay::HINT_JAPANESE};
    for (const std::string& prompt : KeyPrompt::texts()) shown.insert(prompt);
    {
        cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
        headless.runWithScene(StageScene::create());
        for (StageItem* board : runningLayer<StageLayer>()->boards) {
            // The random board's comment is left out of the set, so the catalogue needs no entry
            // for it.
            if (board->comment != "random") shown.insert(board->comment);
        }
        // Score 187 gives the clear lines and 0 the miss lines, four each.
        for (const int result : {score, 0}) {
            headless.runWithScene(ResultScene::create(result));
            headless.step(2);
            for (cocos2d::Label* line : runningLayer<ResultLayer>()->resultLabels) shown.insert(line->getString());
        }
        for (const ResultBest::Kind kind : {ResultBest::Kind::BEST_SO_FAR, ResultBest::Kind::NEW_BEST}) {
            // Both kinds of record line, shown with 187 as the best.
            headless.runWithScene(ResultScene::create(score, ResultBest{kind, score}));
            headless.step(2);
            shown.insert(runningLayer<ResultLayer>()->bestLabel->getString());
        }
    }
    // The prompt is a picture; its English twin is lettered from its entry.
    const std::string prompt = "タップしてスタート";
    // The prompt is a picture and never a label, so it is allowed to be shown nowhere, but it must
    // still have an entry and its English picture must exist.
    EXPECT_TRUE(catalogue.has(prompt));
    EXPECT_TRUE(cocos2d::FileUtils::getInstance()->isFileExist("en/tapS.png"));

    std::set<std::string> translated;
    for (const Catalogue::Entry& entry : catalogue.getEntries()) {
        // Sources are formatted with the same 187, so score templates match the texts the screens
        // showed.
        const std::string text = formatted(entry.source, score);
        EXPECT_TRUE(entry.source == prompt || shown.count(text) != 0)
            << "line " << entry.line << ": \"" << entry.source << "\" is shown nowhere any more";
        translated.insert(text);
    }
    // Translated is a set, so this only checks that each shown text has some entry.
    for (const std::string& text : shown) EXPECT_EQ(translated.count(text), 1u) << "\"" << text << "\" has no entry";
    // 30 comments, 8 result lines, the pause's 2, the record's 2 and 4 key prompts.
    EXPECT_EQ(shown.size(), 30u + 8u + 2u + 2u + 4u);
}

TEST_F(TranslationTest, TheReadmesTableOfTextsIsTheCatalogue) {
    // A row's last two cells are the Japanese and the English, rows joined by spaces.
    const auto flat = [](std::string text) {
        // Drops one trailing newline and turns the rest into spaces: "My first errand:\noff to
        // the\ntea shop\n" becomes "My first errand: off to the tea shop".
        if (!text.empty() && text.back() == '\n') text.pop_back();
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    // README.md is looked for in the parent of the tests folder.
    std::ifstream file(testsupport::testsFolder().parent_path() / "README.md");
    std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t section = readme.find("### On-screen texts");
    ASSERT_NE(section, std::string::npos);
    // Cuts from the heading to the next level-two heading; if there is none, find gives npos and
    // substr keeps the rest of the file.
    readme = readme.substr(section, readme.find("\n## ", section) - section);
    std::set<std::pair<std::string, std::string>> rows;
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        // Each pair of bars encloses one cell, trimmed of spaces: "| a | b |" gives "a" and "b",
        // and the last bar starts no cell. A cell of only spaces becomes empty.
        for (std::size_t at = 0; (at = line.find('|', at)) != std::string::npos && at + 1 < line.size(); ++at) {
            const std::size_t end = line.find('|', at + 1);
            if (end == std::string::npos) break;
            std::string cell = line.substr(at + 1, end - at - 1);
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        // Header and separator rows are added too; they match no entry and do no harm.
        if (cells.size() >= 2) rows.emplace(cells[cells.size() - 2], cells.back());
    }
    const Catalogue catalogue = english();
    for (const Catalogue::Entry& entry : catalogue.getEntries()) {
        // Every entry, flattened, must appear as one row's last two cells.
        EXPECT_EQ(rows.count({flat(entry.source), flat(entry.translation)}), 1u)
            << "README.md has no row \"| " << flat(entry.source) << " | " << flat(entry.translation) << " |\"";
    }
}
