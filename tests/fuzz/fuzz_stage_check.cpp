// Input: the three data files at once, stage layouts, shop data and stage
// list, apart by a record separator byte (0x1E); a file the input does not
// reach is missing. `puddlestep-stage check` runs on them as on an author's
// folder: it must end, and every problem it prints must be one line with a
// place in the file that holds it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/GameFacts.h"
#include "support/FuzzEnvironment.h"
#include "tools/stage/StageCheck.h"

namespace {

const char SEPARATOR = '\x1E';
const char* const FILES[] = {"Stage/StageData.txt", "Shop/ShopData.txt", "Select/Data.txt"};

// The engine the check builds its screens with, once per process (making
// one per input would take most of the run). Made after every cache its
// end releases, so that it goes before them at exit: the environment's and,
// asked for here first, the fonts'.
cocos2d::testing::Headless& engine() {
    testsupport::FuzzEnvironment::get();
    cocos2d::Label::fontHasGlyph(FONT_FILE, U' ');
    static cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
    return headless;
}

void checkProblem(const DataCheck::Problem& problem) {
    FUZZ_CHECK(problem.line >= 1 && problem.column >= 1);
    FUZZ_CHECK(!problem.message.empty());
    const std::string line = StageCheck::format(problem);
    for (const char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    const testsupport::FuzzEnvironment& environment = testsupport::FuzzEnvironment::get();
    environment.addImages({"background_0.png", "floor_0.png", "building_0.png", "building_1.png", "p.png"});
    engine().setDrawing(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testsupport::FuzzEnvironment& environment = testsupport::FuzzEnvironment::get();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (const char* file : FILES) {
        if (start > input.size()) {
            environment.remove(file);
            continue;
        }
        const std::size_t end = std::min(input.find(SEPARATOR, start), input.size());
        environment.write(file, input.substr(start, end - start));
        start = end + 1;
    }

    const std::vector<DataCheck::Problem> problems = StageCheck::run();
    for (std::size_t i = 0; i < problems.size(); ++i) {
        checkProblem(problems[i]);
        // In file order, each place's problems together.
        if (i > 0) {
            const DataCheck::Problem& before = problems[i - 1];
            FUZZ_CHECK(before.file < problems[i].file ||
                       (before.file == problems[i].file &&
                        (before.line < problems[i].line ||
                         (before.line == problems[i].line && before.column <= problems[i].column))));
        }
    }

    testsupport::FuzzEnvironment::releaseAll();
    return 0;
}
