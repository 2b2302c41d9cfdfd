#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "base/Common.h"
#include "world/DataLine.h"
#include "world/ShopBase.h"

// The scenery of one stage, built from its line of the stage data file: rows
// of background tiles, floor tiles and buildings on a grid of 800-point
// columns, and the x of the goal door. Coordinates are design points in this
// layer's space, origin bottom-left.
class MapCreator : public cocos2d::Layer {
public:
    // Width of one column of the street: a building, a background tile and a
    // floor tile each fill one. Design points.
    static constexpr float COLUMN_WIDTH = 800.0f;
    // The street's top edge: background tiles and buildings stand on it,
    // floor tiles on y 0. Design points.
    static constexpr float GROUND_LINE = static_cast<float>(SCREEN_SIZE.height * 0.185);

    CC_CREATABLE;
    static MapCreator* create(int stage);
    bool init(int stage);
    // Builds line `stage` of the stage data file into the three layers.
    void loadStage(int stage);
    // One row from the tokens of one entry; token 0 is the key.
    void addBackgrounds(const std::vector<std::string>& tokens);
    void addFloors(const std::vector<std::string>& tokens);
    void addBuildings(const std::vector<std::string>& tokens);
    // Parallax: the background row follows the scroll at 1/8.
    void update(float dt) override;
    // Stores the x of the point the view follows; returns it.
    float setScrollX(float x);
    // Shifts the scenery so that the goal door lies at x 0 (stage preview).
    void showGoal();
    void clearScenery();
    // A stage whose line was read but has no street to walk (no building
    // row) or no goal door (no "G" naming a placed shop) cannot be cleared
    // as loaded: one log line naming the stage line, also under --quiet
    // (the play calls it once; previews stay silent). A line that is
    // missing, or whose goal was already reported, has its line already.
    void reportIfUnclearable() const;

    cocos2d::Layer* floorLayer = nullptr;      // weak: child, z 4
    cocos2d::Layer* buildingLayer = nullptr;   // weak: child, z 3
    cocos2d::Layer* backgroundLayer = nullptr; // weak: child, z 2
    float scrollX = 0;
    float stageWidth = 0;                 // (values + 1) × 800 of the last building row
    cocos2d::Vector<ShopBase*> buildings; // in placement order
    cocos2d::Vector<ShopBase*> shops;     // the buildings with isShop 1, in placement order
    float goalX = 0;

protected:
    MapCreator() = default;

private:
    // The tile of token `index` (column index - 1) of one row, or nothing
    // (reported) when its image is missing.
    void addTile(cocos2d::Layer* layer, const char* nameFormat, const std::vector<std::string>& tokens,
                 std::size_t index, float y);
    void setGoal(const std::vector<std::string>& tokens);
    // Where token `index` of the entry being read starts in the line, bytes.
    std::size_t tokenOffset(std::size_t index) const;
    // Only while a DataCheck listens: an entry's values are numbers and it has some.
    void lintEntry(const std::vector<std::string>& tokens) const;
    // Only while a DataCheck listens: the line holds a street and a goal on it.
    void lintStage(int stage, bool buildingRow, std::size_t goalOffset) const;
    // Only while a DataCheck listens: the image `name` of token `index` decodes.
    void lintImage(const std::string& name, std::size_t index) const;

    DataLine stageLine_;                    // the line being built, to name it in reports
    bool goalFound_ = false;                // the line's "G" named a placed shop
    bool goalReported_ = false;             // the line's "G" was reported as faulty
    std::vector<std::size_t> tokenOffsets_; // of the entry being read, in the line; empty outside loadStage
};
