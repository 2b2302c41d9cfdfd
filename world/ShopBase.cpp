#include "world/ShopBase.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "world/DataLine.h"
#include "world/MapCreator.h"
#include "world/Split.h"

namespace {

const char* const SHOP_DATA_FILE = "Shop/ShopData.txt";

} // namespace

ShopBase* ShopBase::create(int buildingId, int slotIndex) {
    return cocos2d::createWithInit<ShopBase>(buildingId, slotIndex);
}

bool ShopBase::init(int buildingId, int slotIndex) {
    if (!Sprite::init()) return false;
    this->buildingId = buildingId;
    this->slotIndex = slotIndex;
    // A missing image leaves an empty sprite that still has its shop data.
    initWithFile(cocos2d::__String::createWithFormat("building_%d.png", buildingId)->getCString());
    loadShopData(buildingId);
    return true;
}

void ShopBase::loadShopData(int buildingId) {
    const DataLine line(SHOP_DATA_FILE, buildingId);
    const std::vector<std::string> tokens = split(line.text(), ',');
    const std::vector<std::size_t> offsets = splitOffsets(line.text(), ',');
    // Only a token's first character counts as its key; any other token is
    // skipped on its own.
    std::string keysRead;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const char key = tokens[i].empty() ? '\0' : tokens[i][0];
        const std::size_t keyIndex = i;
        if (key == 'G') {
            entranceX = static_cast<float>(std::atof(line.takeValues(tokens, offsets, i, 1)[0].c_str()));
            lintValues(line, tokens, offsets, keyIndex, i);
            if (keyIndex + 1 < tokens.size()) lintDoor(line, offsets[keyIndex + 1]);
        } else if (key == 'M') {
            const std::vector<std::string> span = line.takeValues(tokens, offsets, i, 2);
            shelterLeftX = static_cast<float>(std::atof(span[0].c_str()));
            shelterRightX = static_cast<float>(std::atof(span[1].c_str()));
            lintValues(line, tokens, offsets, keyIndex, i);
            if (keyIndex + 2 < tokens.size()) lintSpan(line, offsets[keyIndex]);
        } else if (key == 'N') {
            shopName = line.takeValues(tokens, offsets, i, 1)[0];
        } else if (key == 'S') {
            isShop = std::atoi(line.takeValues(tokens, offsets, i, 1)[0].c_str()) == 1 ? 1 : 0;
            if (i > keyIndex && i < tokens.size()) line.lintInteger(tokens[i], offsets[i]);
        } else {
            line.lintAt(DataCheck::Severity::WARNING, offsets[i], "unknown key \"%s\" is skipped", tokens[i].c_str());
        }
        keysRead += key;
    }
    if (DataLine::checking() && line.exists()) lintKeys(line, buildingId, keysRead);
}

// A line cut short still reads: without "S" the building is no shop, and a
// stage's goal silently names the next shop along; without "G" or "M" its
// door or its eaves stand at its left edge.
void ShopBase::lintKeys(const DataLine& line, int buildingId, const std::string& keysRead) {
    line.lintNeededKeys(keysRead, "GMS", "building", buildingId);
}

// Past its own column the door is at another building, or off the street.
void ShopBase::lintDoor(const DataLine& line, std::size_t offset) const {
    if (!DataLine::checking()) return;
    if (!(entranceX >= 0.0f && entranceX <= MapCreator::COLUMN_WIDTH)) {
        line.lintAt(DataCheck::Severity::ERROR, offset, "door x %g lies outside the building's column 0..%g",
                    static_cast<double>(entranceX), static_cast<double>(MapCreator::COLUMN_WIDTH));
    }
}

void ShopBase::lintValues(const DataLine& line, const std::vector<std::string>& tokens,
                          const std::vector<std::size_t>& offsets, std::size_t key, std::size_t last) {
    for (std::size_t v = key + 1; v <= last && v < tokens.size(); ++v) line.lintDecimal(tokens[v], offsets[v]);
}

// The eaves shelter only where the picture shows them: a span reaching past
// the building's own column would shelter under its neighbour's roof. A
// reversed span shelters nowhere; an empty one (M,0,0) is a building with
// no roof, on purpose.
void ShopBase::lintSpan(const DataLine& line, std::size_t offset) const {
    if (!DataLine::checking()) return;
    if (!std::isfinite(shelterLeftX) || !std::isfinite(shelterRightX)) {
        line.lintAt(DataCheck::Severity::ERROR, offset, "shelter span %g..%g is not a place on the street",
                    static_cast<double>(shelterLeftX), static_cast<double>(shelterRightX));
    } else if (shelterLeftX > shelterRightX) {
        line.lintAt(DataCheck::Severity::ERROR, offset, "shelter span %g..%g has its left end right of its right end",
                    static_cast<double>(shelterLeftX), static_cast<double>(shelterRightX));
    } else if (shelterLeftX < 0.0f || shelterRightX > MapCreator::COLUMN_WIDTH) {
        line.lintAt(DataCheck::Severity::WARNING, offset,
                    "shelter span %g..%g lies outside the building's column 0..%g", static_cast<double>(shelterLeftX),
                    static_cast<double>(shelterRightX), static_cast<double>(MapCreator::COLUMN_WIDTH));
    }
}
