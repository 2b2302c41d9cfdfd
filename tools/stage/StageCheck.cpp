#include "tools/stage/StageCheck.h"

#include <algorithm>
#include <tuple>

#include "app/Common.h"
#include "frontend/StageItem.h"
#include "frontend/StageLayer.h"
#include "world/DataLine.h"
#include "world/MapCreator.h"
#include "world/ShopBase.h"

namespace {

const int STAGE_COUNT = 31; // 0 to 29 and the random stage 30
const char* const SHOP_DATA_FILE = "Shop/ShopData.txt";

bool commentFontHas(char32_t codePoint) { return cocos2d::Label::fontHasGlyph(StageLayer::FONT_FILE, codePoint); }

auto place(const DataCheck::Problem& p) { return std::tie(p.file, p.line, p.column); }

} // namespace

std::vector<DataCheck::Problem> StageCheck::run() {
    DataCheck check(commentFontHas);
    // Every reader reads anew: each node is dropped at once.
    for (int stage = 0; stage < STAGE_COUNT; ++stage) MapCreator::create(stage);
    const int shopLines = DataLine::lineCount(SHOP_DATA_FILE);
    // At least building 0, so that a missing or empty file is named.
    for (int building = 0; building < std::max(shopLines, 1); ++building) ShopBase::create(building, 0);
    for (int board = 0; board < StageItem::RANDOM_ENTRY_INDEX; ++board) StageItem::create(board);
    cocos2d::AutoreleasePool::getInstance().clear();

    std::vector<DataCheck::Problem> problems = check.problems();
    std::stable_sort(problems.begin(), problems.end(),
                     [](const DataCheck::Problem& a, const DataCheck::Problem& b) { return place(a) < place(b); });
    return problems;
}

std::string StageCheck::format(const DataCheck::Problem& problem) {
    return problem.file + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
           (problem.severity == DataCheck::Severity::ERROR ? "error: " : "warning: ") + problem.message;
}
