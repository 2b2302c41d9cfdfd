/*
 * Builds one stage's scenery from its line of the stage data file and keeps it scrolling. init
 * makes the floor, building and background layers and then calls loadStage, which cuts the line at
 * "<" into entries and each entry at "," into tokens. The first character of an entry picks its
 * handler: "B", "F" and "S" add a row of tiles or buildings, and "G" sets the goal door. While an
 * entry is read, tokenOffsets_ holds where its tokens start in the line, so that every report and
 * lint names the exact place. Lint work runs only while a DataCheck listens, and update moves the
 * background at one eighth of the scroll.
 */
#include "world/MapCreator.h"

#include <climits>
#include <cstdlib>

#include "frontend/StageItem.h"
#include "world/Split.h"

namespace {

const char* const STAGE_DATA_FILE = "Stage/StageData.txt";
const char* const SHOP_DATA_FILE = "Shop/ShopData.txt";
constexpr float PARALLAX_DIVISOR = 8.0f;

// Nothing but the carriage return of a line saved with CR LF.
bool blank(const std::string& line) { return line.empty() || line == "\r"; }

} // namespace

MapCreator* MapCreator::create(int stage) { return cocos2d::createWithInit<MapCreator>(stage); }

bool MapCreator::init(int stage) {
    if (!Layer::init()) return false;
    stageWidth = 0;
    // The z orders 4, 3 and 2 put the floor in front of the buildings and the buildings in front
    // of the background, whatever the order of creation.
    floorLayer = cocos2d::Layer::create();
    addChild(floorLayer, 4);
    backgroundLayer = cocos2d::Layer::create();
    addChild(backgroundLayer, 2);
    buildingLayer = cocos2d::Layer::create();
    addChild(buildingLayer, 3);
    // Drawn beneath the three layers; nothing refers to it afterwards.
    addChild(StageItem::create(1));
    // This has to run after the three layers exist, because the row builders add their sprites to
    // them.
    loadStage(stage);
    scheduleUpdate();
    return true;
}

void MapCreator::loadStage(int stage) {
    // Both goal flags are reset, but goalX and stageWidth are not, so a faulty "G" on a reload
    // keeps the previous goal x.
    stageLine_ = DataLine(STAGE_DATA_FILE, stage);
    goalFound_ = false;
    goalReported_ = false;
    const std::vector<std::string> entries = split(stageLine_.text(), '<');
    // Both lists come from the same cuts, so offset e belongs to entry e, and an empty entry
    // between two "<" keeps its place in both.
    const std::vector<std::size_t> entryOffsets = splitOffsets(stageLine_.text(), '<');
    bool buildingRow = false;
    std::size_t goalOffset = std::string::npos; // of the last goal read, while checking
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::string& entry = entries[e];
        if (entry.empty()) continue;
        const char key = entry[0];
        // An "n" entry ends the line: nothing after it is read or linted.
        if (key == 'n') break;
        const std::vector<std::string> tokens = split(entry, ',');
        tokenOffsets_ = splitOffsets(entry, ',');
        // The offsets are shifted from the entry into the line. In "B,1<S,2,3", the entry "S,2,3"
        // starts at 4, so its tokens move from 0, 2, 4 to 4, 6, 8.
        for (std::size_t& offset : tokenOffsets_) offset += entryOffsets[e];
        // The value of "G" is linted in setGoal, not here.
        if (key == 'B' || key == 'F' || key == 'S') lintEntry(tokens);
        if (key == 'B') {
            addBackgrounds(tokens);
        } else if (key == 'F') {
            addFloors(tokens);
        } else if (key == 'S') {
            addBuildings(tokens);
            buildingRow = true;
        } else if (key == 'G') {
            setGoal(tokens);
            // Only the last "G" entry counts. Its value token is pointed at, or the key itself
            // when the entry has no value.
            goalOffset = tokenOffset(tokens.size() > 1 ? 1 : 0);
        } else {
            stageLine_.lintAt(DataCheck::Severity::WARNING, entryOffsets[e], "unknown key \"%c\", the entry is skipped",
                              key);
        }
    }
    // Once cleared, tokenOffset gives 0, so reports made outside loadStage point at the line
    // start.
    tokenOffsets_.clear();
    if (DataLine::checking() && stageLine_.exists()) lintStage(stage, buildingRow, goalOffset);
}

// A stage plays without a building row or a goal, but cannot be won: the
// player walks an empty street, or past every door.
void MapCreator::lintStage(int stage, bool buildingRow, std::size_t goalOffset) const {
    // A blank line gets a single error; the return keeps the two missing-entry errors from
    // repeating it.
    if (blank(stageLine_.text())) {
        stageLine_.lintAt(DataCheck::Severity::ERROR, 0, "the line is empty, stage %d needs an \"S\" and a \"G\" entry",
                          stage);
        return;
    }
    if (!buildingRow) {
        stageLine_.lintAt(DataCheck::Severity::ERROR, 0, "stage %d has no \"S\" entry: no buildings, no street", stage);
    }
    if (goalOffset == std::string::npos) {
        stageLine_.lintAt(DataCheck::Severity::ERROR, 0, "stage %d has no \"G\" entry: no goal door", stage);
    } else if (!(goalX >= 0.0f && goalX <= stageWidth) && !shops.empty()) {
        stageLine_.lintAt(DataCheck::Severity::ERROR, goalOffset, "the goal door at x %g lies outside the street 0..%g",
                          static_cast<double>(goalX), static_cast<double>(stageWidth));
    }
}

std::size_t MapCreator::tokenOffset(std::size_t index) const {
    return index < tokenOffsets_.size() ? tokenOffsets_[index] : 0;
}

void MapCreator::lintEntry(const std::vector<std::string>& tokens) const {
    if (!DataLine::checking() || stageLine_.readBefore()) return;
    if (tokens.size() < 2)
        stageLine_.lintAt(DataCheck::Severity::ERROR, tokenOffset(0), "\"%s\" needs a value", tokens[0].c_str());
    // A building number names a line of the shop data; an image number, a
    // file name, where a minus sign is no part of the name.
    // (A missing shop data file is reported on its own.)
    const bool buildingRow = tokens[0][0] == 'S';
    const int shopLines = buildingRow ? DataLine::lineCount(SHOP_DATA_FILE) : 0;
    // Building numbers must name a shop data line, so 12 lines allow 0..11. With the file missing,
    // any number from 0 up passes.
    const long long high = shopLines > 0 ? shopLines - 1 : INT_MAX;
    const char* what = buildingRow ? "building numbers, the lines of Shop/ShopData.txt" : "image numbers";
    for (std::size_t i = 1; i < tokens.size(); ++i) stageLine_.lintInteger(tokens[i], tokenOffset(i), 0, high, what);
}

void MapCreator::lintImage(const std::string& name, std::size_t index) const {
    DataCheck* check = DataCheck::active();
    if (check == nullptr) return;
    if (!cocos2d::FileUtils::getInstance()->isFileExist(name)) {
        stageLine_.lintAt(DataCheck::Severity::ERROR, tokenOffset(index), "no image \"%s\"", name.c_str());
    } else if (!check->decodes(name)) {
        stageLine_.lintAt(DataCheck::Severity::ERROR, tokenOffset(index), "image \"%s\" does not decode", name.c_str());
    }
}

void MapCreator::addBackgrounds(const std::vector<std::string>& tokens) {
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        // Token i fills column i - 1. Background tiles stand on the ground line; floor tiles stand
        // on y 0.
        addTile(backgroundLayer, "background_%d.png", tokens, i, GROUND_LINE);
    }
}

void MapCreator::addFloors(const std::vector<std::string>& tokens) {
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        addTile(floorLayer, "floor_%d.png", tokens, i, 0.0f);
    }
}

void MapCreator::addTile(cocos2d::Layer* layer, const char* nameFormat, const std::vector<std::string>& tokens,
                         std::size_t index, float y) {
    // atoi turns a token that is not a number into 0, so "x" asks for image 0.
    const std::string name =
        cocos2d::__String::createWithFormat(nameFormat, std::atoi(tokens[index].c_str()))->getCString();
    // Checked first so that the report names the stage line and comes alone;
    // a check hears of every place, not only the first.
    if (!cocos2d::FileUtils::getInstance()->isFileExist(name)) {
        // Outside a check, each missing name is reported once per run.
        if (DataLine::firstNoticeOfMissing(name) || DataLine::checking()) {
            stageLine_.reportAt(tokenOffset(index), "no image \"%s\", its column stays empty", name.c_str());
        }
        return;
    }
    lintImage(name, index);
    // The x comes from the token's place, not from the count of tiles placed, so a skipped tile
    // leaves a gap rather than shifting the rest. Token 3 goes to x 1600.
    const float x = COLUMN_WIDTH * static_cast<float>(index - 1);
    cocos2d::Sprite* tile = cocos2d::Sprite::create(name);
    if (tile == nullptr) return; // undecodable: the engine has named the file
    tile->setAnchorPoint(cocos2d::Vec2::ANCHOR_BOTTOM_LEFT);
    tile->setPosition(x, y);
    layer->addChild(tile);
}

void MapCreator::addBuildings(const std::vector<std::string>& tokens) {
    // Without a check this stays 0, so noLine is false and no building is quieted.
    const int shopLines = DataLine::checking() ? DataLine::lineCount(SHOP_DATA_FILE) : 0;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const int slot = static_cast<int>(i - 1);
        const float x = COLUMN_WIDTH * static_cast<float>(slot);
        const int buildingId = std::atoi(tokens[i].c_str());
        const bool checking = DataLine::checking();
        if (checking) lintImage(cocos2d::__String::createWithFormat("building_%d.png", buildingId)->getCString(), i);
        // A number with no line is reported above, at its place in this line.
        const bool noLine = shopLines > 0 && (buildingId < 0 || buildingId >= shopLines);
        ShopBase* building = nullptr;
        if (noLine) {
            // The out-of-range number was already linted at its place in the stage line, so the
            // shop data reader's own report is silenced.
            const DataCheck::Quiet quiet;
            building = ShopBase::create(buildingId, slot);
        } else {
            building = ShopBase::create(buildingId, slot);
        }
        building->setAnchorPoint(cocos2d::Vec2::ANCHOR_BOTTOM_LEFT);
        building->setPosition(x, GROUND_LINE);
        // Shop data is relative to the building's left edge.
        building->entranceX += x;
        building->shelterLeftX += x;
        building->shelterRightX += x;
        buildingLayer->addChild(building);
        // setGoal indexes this list, so a "G" entry can only name shops from "S" entries read
        // before it.
        if (building->isShop == 1) shops.pushBack(building);
        buildings.pushBack(building);
    }
    // The key token counts as well: n buildings make (n + 1) columns. A row
    // without buildings keeps the width of the previous row.
    if (tokens.size() > 1) stageWidth = static_cast<float>(tokens.size()) * COLUMN_WIDTH;
}

void MapCreator::setGoal(const std::vector<std::string>& tokens) {
    if (tokens.size() < 2) {
        goalReported_ = true;
        stageLine_.reportAt(tokenOffset(0), "\"G\" needs a value, the goal stays at %g", static_cast<double>(goalX));
        return;
    }
    // Further values are ignored.
    const int index = std::atoi(tokens[1].c_str());
    stageLine_.lintInteger(tokens[1], tokenOffset(1));
    // The bound is the count of shops placed so far, across every earlier "S" row.
    if (index < 0 || static_cast<std::size_t>(index) >= shops.size()) {
        goalReported_ = true;
        stageLine_.reportAt(tokenOffset(1), "goal %d names no shop (%zu placed so far), the goal stays at %g", index,
                            shops.size(), static_cast<double>(goalX));
        return;
    }
    goalX = shops.at(static_cast<std::size_t>(index))->entranceX;
    goalFound_ = true;
}

void MapCreator::reportIfUnclearable() const {
    if (!stageLine_.exists() || goalReported_) return;
    const bool street = stageWidth > 0;
    if (street && goalFound_) return;
    // The message names what is missing: the street, the goal door, or both.
    const char* missing = !street && !goalFound_ ? "no street and no goal door" : street ? "no goal door" : "no street";
    stageLine_.report("the stage cannot be cleared: %s", missing);
}

// A scroll of 1600 puts the background at x 200.
void MapCreator::update(float /*dt*/) { backgroundLayer->setPositionX(scrollX / PARALLAX_DIVISOR); }

float MapCreator::setScrollX(float x) {
    scrollX = x;
    return scrollX;
}

void MapCreator::showGoal() {
    // All three layers take the same shift. The scheduled update sets the background's x back to
    // scrollX / 8 on the next frame.
    const cocos2d::Vec2 shifted(-goalX, static_cast<float>(SCREEN_SIZE.height * 0.3));
    buildingLayer->setPosition(shifted);
    backgroundLayer->setPosition(shifted);
    floorLayer->setPosition(shifted);
}

void MapCreator::clearScenery() {
    buildingLayer->removeAllChildren();
    backgroundLayer->removeAllChildren();
    floorLayer->removeAllChildren();
    // The sprites are gone from the layers, but goalX and stageWidth keep their values.
    buildings.clear();
    shops.clear();
}
