#include "frontend/StageItem.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "base/GameFacts.h"
#include "base/PlayerRecord.h"
#include "world/DataLine.h"
#include "world/Split.h"

namespace {

const char* const STAGE_LIST_FILE = "Select/Data.txt";
// The size of the shipped board pictures, in design points.
const cocos2d::Size BOARD_SIZE(800, 560);
// What the comment panel beside the wheel holds, in rows and characters a row.
constexpr int COMMENT_ROWS = 4;
constexpr int COMMENT_ROW_LENGTH = 12;
// The levels a board may show.
constexpr int LOWEST_LEVEL = 1;
constexpr int HIGHEST_LEVEL = 5;

// The record's mark: a small umbrella and the best score under the board's
// bottom edge, in board points (the board's scale applies), clear of its
// number, goal shop and drops.
constexpr float MARK_GAP = 30.0f;           // board points below the board
constexpr float MARK_UMBRELLA_SCALE = 0.6f; // of the 200-point marker image
constexpr float MARK_TEXT_SIZE = 110.0f;    // board points

// Bytes of the UTF-8 character that starts with `lead`.
std::size_t characterLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
}

} // namespace

StageItem* StageItem::create(int index) { return cocos2d::createWithInit<StageItem>(index); }

bool StageItem::init(int index) {
    if (!Sprite::init()) return false;
    if (index == RANDOM_STAGE) {
        makeRandomEntry();
    } else {
        loadEntry(index);
    }
    // A board whose picture is missing stays invisible but keeps a board's
    // box: the wheel still selects it and a tap on it still starts a stage,
    // where an empty box could never be hit.
    if (getContentSize() == cocos2d::Size::ZERO) setContentSize(BOARD_SIZE);
    cocos2d::log("getStageItem");
    return true;
}

void StageItem::showRecord(const StageRecord& record) {
    if (!record.cleared || recordMark != nullptr) return;
    const float width = getContentSize().width;
    recordMark = cocos2d::Node::create();
    recordMark->setPosition(width / 2.0f, -MARK_GAP);
    addChild(recordMark);

    cocos2d::Sprite* umbrella = cocos2d::Sprite::create("umbrella_0.png");
    cocos2d::Label* best =
        cocos2d::Label::create(std::to_string(record.best), FONT_FILE, MARK_TEXT_SIZE, cocos2d::Size::ZERO,
                               cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::TOP);
    // Side by side, centred under the board, hanging from its edge.
    const float umbrellaWidth = umbrella != nullptr ? umbrella->getContentSize().width * MARK_UMBRELLA_SCALE : 0.0f;
    const float textWidth = best->getContentSize().width;
    const float left = -(umbrellaWidth + textWidth) / 2.0f;
    if (umbrella != nullptr) {
        umbrella->setScale(MARK_UMBRELLA_SCALE);
        umbrella->setAnchorPoint(cocos2d::Vec2::ANCHOR_TOP_LEFT);
        umbrella->setPosition(left, 0.0f);
        recordMark->addChild(umbrella);
    }
    best->setAnchorPoint(cocos2d::Vec2::ANCHOR_TOP_LEFT);
    best->setPosition(left + umbrellaWidth, 0.0f);
    recordMark->addChild(best);
}

void StageItem::makeRandomEntry() {
    paramL = 0;
    paramW = 0;
    comment = "random";
    initWithFile("random.png");
}

void StageItem::loadEntry(int index) {
    const DataLine line(STAGE_LIST_FILE, index);
    const std::vector<std::string> fields = split(line.text(), ',');
    const std::vector<std::size_t> offsets = splitOffsets(line.text(), ',');
    std::string keysRead;
    // Fields pair up as key and value. A field that is no key is skipped on
    // its own; a key always takes the next field, whatever it holds.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const char key = fields[i].empty() ? '\0' : fields[i][0];
        if (key != 'L' && key != 'W' && key != 'T' && key != 'S') {
            line.lintAt(DataCheck::Severity::WARNING, offsets[i], "unknown key \"%s\" is skipped", fields[i].c_str());
            continue;
        }
        keysRead += key;
        const bool hasValue = i + 1 < fields.size();
        const std::string value = line.takeValues(fields, offsets, i, 1)[0];
        if (key == 'L') {
            paramL = std::atoi(value.c_str());
            if (hasValue) line.lintInteger(value, offsets[i], LOWEST_LEVEL, HIGHEST_LEVEL, "levels");
        } else if (key == 'W') {
            paramW = std::atoi(value.c_str());
            if (hasValue) line.lintInteger(value, offsets[i], 0, INT_MAX, "building counts");
        } else if (key == 'T') {
            // A missing name is already reported; loading "" would report it again.
            if (hasValue) {
                initWithFile(value);
                lintPicture(line, value, offsets[i]);
            }
        } else {
            for (const std::string& row : split(value, '@')) comment += row + "\n";
            if (hasValue) lintComment(line, value, offsets[i]);
        }
    }
    if (DataLine::checking() && line.exists()) lintKeys(line, index, keysRead);
}

// A board without its picture is an empty frame on the wheel; without its
// comment or level the panel and the difficulty table show nothing.
void StageItem::lintKeys(const DataLine& line, int index, const std::string& keysRead) {
    line.lintNeededKeys(keysRead, "LTS", "board", index);
}

void StageItem::lintPicture(const DataLine& line, const std::string& name, std::size_t offset) const {
    DataCheck* check = DataCheck::active();
    if (check == nullptr) return;
    if (!cocos2d::FileUtils::getInstance()->isFileExist(name)) {
        line.lintAt(DataCheck::Severity::ERROR, offset, "no picture \"%s\"", name.c_str());
    } else if (getFileName() != name || !check->decodes(name)) {
        line.lintAt(DataCheck::Severity::ERROR, offset, "picture \"%s\" does not decode", name.c_str());
    } else if (getContentSize() != BOARD_SIZE) {
        line.lintAt(DataCheck::Severity::WARNING, offset, "picture \"%s\" is %g x %g, the other boards' are %g x %g",
                    name.c_str(), static_cast<double>(getContentSize().width),
                    static_cast<double>(getContentSize().height), static_cast<double>(BOARD_SIZE.width),
                    static_cast<double>(BOARD_SIZE.height));
    }
}

// The stage select draws the comment in its font; a glyph the font lacks
// shows as nothing. "@" breaks the row and is never drawn. What does not fit
// the panel runs over the wheel or off the screen.
void StageItem::lintComment(const DataLine& line, const std::string& text, std::size_t offset) {
    const DataCheck* check = DataCheck::active();
    if (check == nullptr || line.readBefore()) return;
    int row = 1;
    int rowLength = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = characterLength(lead);
        if (lead == '@') {
            ++row;
            rowLength = 0;
            if (row == COMMENT_ROWS + 1) {
                line.lintAt(DataCheck::Severity::ERROR, offset + i + 1, "the comment has more rows than the board's %d",
                            COMMENT_ROWS);
            }
        } else if (lead != '\r' && ++rowLength == COMMENT_ROW_LENGTH + 1) {
            line.lintAt(DataCheck::Severity::ERROR, offset + i,
                        "comment row %d is longer than the board's %d characters", row, COMMENT_ROW_LENGTH);
        }
        char32_t codePoint = length == 1   ? lead
                             : length == 2 ? (lead & 0x1F)
                             : length == 3 ? (lead & 0x0F)
                                           : (lead & 0x07);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (codePoint != U'@' && codePoint != U'\r' && !check->hasGlyph(codePoint)) {
            line.lintAt(DataCheck::Severity::WARNING, offset + i, "the comment font has no glyph for U+%04X",
                        static_cast<unsigned int>(codePoint));
        }
        i += length;
    }
}
