#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "base/Common.h"

class DataLine;

// One building of the street: the image "building_<n>.png" and line n of the
// shop data file. Its x values start relative to the building's left edge;
// the scenery builder shifts them into stage coordinates when it places it.
// Owned by the building layer of its MapCreator.
class ShopBase : public cocos2d::Sprite {
public:
    CC_CREATABLE;
    static ShopBase* create(int buildingId, int slotIndex);
    bool init(int buildingId, int slotIndex);
    // Fills the shop fields from line `buildingId` of the shop data file.
    void loadShopData(int buildingId);

    int buildingId = 0;
    int slotIndex = 0; // column in its row, from 0
    std::string shopName;
    float entranceX = 0;    // x of the door, design points
    int isShop = 0;         // 1: umbrella people use the door and it may be the goal
    float shelterLeftX = 0; // the span under the eaves, design points
    float shelterRightX = 0;

protected:
    ShopBase() = default;

private:
    // Only while a DataCheck listens: the values of the key at `key`, up to
    // `last`, are numbers, and the shelter span fits the column.
    static void lintValues(const DataLine& line, const std::vector<std::string>& tokens,
                           const std::vector<std::size_t>& offsets, std::size_t key, std::size_t last);
    void lintSpan(const DataLine& line, std::size_t offset) const;
    void lintDoor(const DataLine& line, std::size_t offset) const;
    // Only while a DataCheck listens: the line holds what a building needs;
    // `keysRead` are the first characters of the tokens read as keys.
    static void lintKeys(const DataLine& line, int buildingId, const std::string& keysRead);
};
