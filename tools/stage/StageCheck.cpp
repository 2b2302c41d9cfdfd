#include "tools/stage/StageCheck.h"

#include <algorithm>
#include <tuple>

#include <functional>
#include <regex>

#include "base/Common.h"
#include "base/GameFacts.h"
#include "frontend/ResultScene.h"
#include "frontend/StageItem.h"
#include "frontend/StageLayer.h"
#include "frontend/StageScene.h"
#include "frontend/TitleScene.h"
#include "gameplay/GameScene.h"
#include "world/DataLine.h"
#include "world/MapCreator.h"
#include "world/ShopBase.h"

namespace {

const char* const SHOP_DATA_FILE = "Shop/ShopData.txt";

bool commentFontHas(char32_t codePoint) { return cocos2d::Label::fontHasGlyph(FONT_FILE, codePoint); }

auto place(const DataCheck::Problem& p) { return std::tie(p.file, p.line, p.column); }

// The engine's one line for a file it cannot load: what, and the file.
const std::regex ASSET_REPORT(
    R"#((?:TextureCache|SimpleAudioEngine|Label): (cannot (?:find|decode|open) the (?:image|sound|music|effect|font)) "([^"]+)")#");

// Builds every screen once, with a score and without; the engine names each
// file it cannot load, once.
std::vector<std::pair<std::string, std::string>> unloadableGameAssets() {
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
    }
    cocos2d::setLogSink(previous);
    return found;
}

// A file the data names is reported at its place there already.
bool namedByData(const std::vector<DataCheck::Problem>& problems, const std::string& file) {
    return std::any_of(problems.begin(), problems.end(), [&file](const DataCheck::Problem& p) {
        return p.message.find('"' + file + '"') != std::string::npos;
    });
}

} // namespace

std::vector<DataCheck::Problem> StageCheck::run() {
    DataCheck check(commentFontHas);
    // Every reader reads anew: each node is dropped at once.
    for (int stage = 0; stage < STAGE_COUNT; ++stage) MapCreator::create(stage);
    const int shopLines = DataLine::lineCount(SHOP_DATA_FILE);
    // At least building 0, so that a missing or empty file is named.
    for (int building = 0; building < std::max(shopLines, 1); ++building) ShopBase::create(building, 0);
    for (int board = 0; board < RANDOM_STAGE; ++board) StageItem::create(board);
    cocos2d::AutoreleasePool::getInstance().clear();

    std::vector<DataCheck::Problem> problems = check.problems();
    for (const auto& [file, what] : unloadableGameAssets()) {
        if (!namedByData(problems, file))
            problems.push_back({file, 1, 1, DataCheck::Severity::ERROR, what + ", the game loads it"});
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const DataCheck::Problem& a, const DataCheck::Problem& b) { return place(a) < place(b); });
    return problems;
}

std::string StageCheck::format(const DataCheck::Problem& problem) {
    return problem.file + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
           (problem.severity == DataCheck::Severity::ERROR ? "error: " : "warning: ") + problem.message;
}
