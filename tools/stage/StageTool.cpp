#include "tools/stage/StageTool.h"

#include <cstdlib>
#include <ostream>

#include "base/Common.h"
#include "base/GameFacts.h"
#include "frontend/StageItem.h"
#include "tools/stage/DifficultyTable.h"
#include "tools/stage/StageCheck.h"
#include "tools/stage/StageSolver.h"
#include "tools/stage/StreetPicture.h"

namespace {

const char* const USAGE_TEXT =
    "usage: puddlestep-stage check [RESOURCES]\n"
    "       puddlestep-stage render STAGE OUT.png [--scale S] [--overlay] [--resources DIR]\n"
    "       puddlestep-stage solve [STAGE...] [--seeds N] [--markdown] [--resources DIR]\n";

// Reads a whole number in [low, high]; false for anything else.
bool wholeNumber(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    const long read = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || read < low || read > high) return false;
    value = static_cast<int>(read);
    return true;
}

// The engine's own lines (a missing image named by the texture cache, the
// game's free-form lines) are not the tool's output.
class QuietLog {
public:
    QuietLog() : previous_(cocos2d::setLogSink([](const std::string&) {})) {}
    ~QuietLog() { cocos2d::setLogSink(previous_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    cocos2d::LogSink previous_;
};

// Options after the positional arguments; every command reads its own.
struct Options {
    std::vector<std::string> positional;
    std::string resources;
    float scale = StreetPicture::DEFAULT_SCALE;
    bool overlay = false;
    int seeds = StageTool::DEFAULT_SEEDS;
    bool markdown = false;
};

bool parse(const std::vector<std::string>& arguments, Options& options, std::ostream& err) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--overlay") {
            options.overlay = true;
        } else if (argument == "--markdown") {
            options.markdown = true;
        } else if (argument == "--resources" && hasValue) {
            options.resources = arguments[++i];
        } else if (argument == "--seeds" && hasValue) {
            if (!wholeNumber(arguments[++i], 1, 100000, options.seeds)) {
                err << "puddlestep-stage: --seeds takes a whole number from 1\n";
                return false;
            }
        } else if (argument == "--scale" && hasValue) {
            char* end = nullptr;
            options.scale = std::strtof(arguments[++i].c_str(), &end);
            if (*end != '\0' || !(options.scale > 0.0f && options.scale <= 1.0f)) {
                err << "puddlestep-stage: --scale takes a number above 0, at most 1\n";
                return false;
            }
        } else if (argument.rfind("--", 0) == 0) {
            err << "puddlestep-stage: unknown option or missing value: " << argument << "\n";
            return false;
        } else {
            options.positional.push_back(argument);
        }
    }
    return true;
}

void useResources(const std::string& folder) {
    if (!folder.empty()) cocos2d::FileUtils::getInstance()->setResourceRoot(folder);
}

int check(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.positional.size() > 1) {
        err << USAGE_TEXT;
        return StageTool::USAGE;
    }
    useResources(options.positional.empty() ? options.resources : options.positional[0]);
    cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
    headless.setDrawing(false);
    int errors = 0;
    for (const DataCheck::Problem& problem : StageCheck::run()) {
        out << StageCheck::format(problem) << "\n";
        if (problem.severity == DataCheck::Severity::ERROR) ++errors;
    }
    return errors == 0 ? StageTool::OK : StageTool::FAILED;
}

int render(const Options& options, std::ostream& out, std::ostream& err) {
    int stage = 0;
    if (options.positional.size() != 2 || !wholeNumber(options.positional[0], 0, STAGE_COUNT - 1, stage)) {
        err << USAGE_TEXT;
        return StageTool::USAGE;
    }
    useResources(options.resources);
    const cocos2d::testing::Image picture = StreetPicture::draw(stage, options.scale, options.overlay);
    if (picture.rgba.empty() || !picture.savePng(options.positional[1])) {
        err << "puddlestep-stage: cannot draw stage " << stage << " into " << options.positional[1] << "\n";
        return StageTool::FAILED;
    }
    out << options.positional[1] << ": " << picture.width << " x " << picture.height << "\n";
    return StageTool::OK;
}

int solve(const Options& options, std::ostream& out, std::ostream& err) {
    std::vector<int> stages;
    for (const std::string& argument : options.positional) {
        int stage = 0;
        if (!wholeNumber(argument, 0, STAGE_COUNT - 1, stage)) {
            err << USAGE_TEXT;
            return StageTool::USAGE;
        }
        stages.push_back(stage);
    }
    if (stages.empty()) {
        for (int stage = 0; stage < STAGE_COUNT; ++stage) stages.push_back(stage);
    }
    useResources(options.resources);
    StageSolver solver;
    std::vector<DifficultyTable::Row> rows;
    for (int stage : stages) {
        DifficultyTable::Row row;
        row.stage = stage;
        row.walk = solver.walkStraight(stage);
        for (int seed = 1; seed <= options.seeds; ++seed) {
            row.scores.push_back(solver.playWithBot(stage, static_cast<std::uint32_t>(seed)).score);
        }
        rows.push_back(row);
    }
    out << (options.markdown ? DifficultyTable::markdown(rows) : DifficultyTable::plain(rows));
    return StageTool::OK;
}

} // namespace

int StageTool::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Options options;
    if (arguments.empty() || !parse(arguments, options, err)) {
        if (arguments.empty()) err << USAGE_TEXT;
        return USAGE;
    }
    const QuietLog quiet;
    const std::string& command = arguments[0];
    if (command == "check") return check(options, out, err);
    if (command == "render") return render(options, out, err);
    if (command == "solve") return solve(options, out, err);
    err << USAGE_TEXT;
    return USAGE;
}
