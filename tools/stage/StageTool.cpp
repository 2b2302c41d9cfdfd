/*
 * Reads the tool's command line and runs one of three commands: check reports data problems,
 * render saves a picture of one stage's street, and solve prints a difficulty table. run looks for
 * a help flag first, then checks the command name and parses the options into one Options value.
 * It then silences the engine's log and dispatches. Each command checks its own positional
 * arguments and then sets the resource root before anything loads resources. stopOnSignals is
 * separate and makes an interrupted run exit at once with 128 plus the signal number.
 */
#include "tools/stage/StageTool.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "base/Common.h"
#include "base/GameFacts.h"
#include "frontend/StageItem.h"
#include "tools/stage/DifficultyTable.h"
#include "tools/stage/StageCheck.h"
#include "tools/stage/StageSolver.h"
#include "tools/stage/StreetPicture.h"

namespace {

// The user may write into `folder` (a picture drawn for minutes and then not
// saved is time lost).
bool writable(const std::filesystem::path& folder) {
#if defined(_WIN32)
    // The path is wide on Windows, so the wide form of access is used; mode 2 tests for write
    // permission only.
    return ::_waccess(folder.c_str(), 2) == 0; // 2: write
#else
    return ::access(folder.c_str(), W_OK) == 0;
#endif
}

// Printed after every usage error and at the head of the help text, so the two always show the
// same synopsis.
const char* const USAGE_TEXT =
    "usage: puddlestep-stage check [RESOURCES]\n"
    "       puddlestep-stage render STAGE OUT.png [--scale S] [--overlay] [--resources DIR]\n"
    "       puddlestep-stage solve [STAGE...] [--seeds N] [--markdown] [--resources DIR]\n"
    "       puddlestep-stage --help\n";

// The smallest scale that still gives a screen one pixel high.
constexpr float MIN_SCALE = 0.001f;
// The upper end of the range that parse enforces and that the help and the error message both
// state.
constexpr float MAX_SCALE = 1.0f;
// Bounds --seeds; solve runs one bot play per seed per stage, so this caps the plays at this many
// per stage.
constexpr int MAX_SEEDS = 100000;

std::string helpText() {
    // The last stage number is STAGE_COUNT minus one, and the help names that stage as the random
    // one.
    const std::string lastStage = std::to_string(STAGE_COUNT - 1);
    return std::string(USAGE_TEXT) +
           "\n"
           "commands:\n"
           "  check [RESOURCES]  every problem of the stage data and of the files the game loads, one\n"
           "                     per line as FILE:LINE:COLUMN: error: (or warning:) what is wrong\n"
           "  render STAGE OUT.png\n"
           "                     the whole street of STAGE as a PNG picture; --overlay marks shelter,\n"
           "                     rain, shop doors, the goal, the start and the column edges\n"
           "  solve [STAGE...]   the straight walk and the bot's plays of each STAGE (all without one);\n"
           "                     --markdown prints the difficulty table\n"
           "\n"
           "ranges:\n"
           "  STAGE          0 to " +
           lastStage + " (" + lastStage +
           " is the random stage)\n"
           "  --scale S      0.001 to 1 (default 0.25)\n"
           "  --seeds N      1 to " +
           std::to_string(MAX_SEEDS) + " (default " + std::to_string(StageTool::DEFAULT_SEEDS) +
           ")\n"
           "  RESOURCES, --resources DIR\n"
           "                 a resource folder laid out as the game's (default: the game's own)\n"
           "\n"
           "exit status: 0 done (check: no error), 1 errors found or the work failed, 2 bad usage,\n"
           "130 or 143 stopped by Ctrl-C or SIGTERM\n";
}

// One line naming what is wrong, then the usage.
int usageError(std::ostream& err, const std::string& what) {
    // Returns USAGE so that a caller can write return usageError(...) and give the right exit
    // status in one step.
    err << "puddlestep-stage: " << what << "\n" << USAGE_TEXT;
    return StageTool::USAGE;
}

std::string stageRange() { return "a stage is 0 to " + std::to_string(STAGE_COUNT - 1); }

// Reads a whole number in [low, high]; false for anything else.
bool wholeNumber(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    // strtol skips leading whitespace, so " 5" reads as 5. "5x" fails because end stops at the x,
    // and a value too large for long comes back clamped above high and is rejected.
    const long read = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || read < low || read > high) return false;
    value = static_cast<int>(read);
    return true;
}

// The engine's own lines (a missing image named by the texture cache, the
// game's free-form lines) are not the tool's output.
class QuietLog {
public:
    // Swaps in a sink that drops every line and keeps the previous sink, which the destructor puts
    // back.
    QuietLog() : previous_(cocos2d::setLogSink([](const std::string&) {})) {}
    ~QuietLog() { cocos2d::setLogSink(previous_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    cocos2d::LogSink previous_;
};

// Options after the positional arguments; every command reads its own.
struct Options {
    // The non-option arguments after the command name, in order; each command decides how many it
    // accepts.
    std::vector<std::string> positional;
    // Empty means the resource root is left as it is.
    std::string resources;
    float scale = StreetPicture::DEFAULT_SCALE;
    bool overlay = false;
    int seeds = StageTool::DEFAULT_SEEDS;
    bool markdown = false;
};

bool parse(const std::vector<std::string>& arguments, Options& options, std::ostream& err) {
    // Starts at 1 because the command name has already been read by run.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A value-taking option that is the last argument fails this test and falls through to the
        // "--" branch below, which reports it as having no value.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--overlay") {
            options.overlay = true;
        } else if (argument == "--markdown") {
            options.markdown = true;
        } else if (argument == "--resources" && hasValue) {
            // The next argument is taken as the folder even if it starts with "--": "--resources
            // --overlay" sets the folder to "--overlay".
            options.resources = arguments[++i];
        } else if (argument == "--seeds" && hasValue) {
            // The message's USAGE return is dropped here; run returns USAGE itself when parse
            // fails.
            if (!wholeNumber(arguments[++i], 1, MAX_SEEDS, options.seeds)) {
                usageError(err, "--seeds \"" + arguments[i] + "\": seeds are a whole number from 1 to " +
                                    std::to_string(MAX_SEEDS));
                return false;
            }
        } else if (argument == "--scale" && hasValue) {
            char* end = nullptr;
            // The range test is written negated so that "nan" is also rejected, since every
            // comparison with NaN is false.
            options.scale = std::strtof(arguments[++i].c_str(), &end);
            // Below the smallest scale a screen is no pixel high: nothing to draw.
            if (arguments[i].empty() || *end != '\0' || !(options.scale >= MIN_SCALE && options.scale <= MAX_SCALE)) {
                usageError(err, "--scale \"" + arguments[i] + "\": the scale is a number from 0.001 to 1");
                return false;
            }
        } else if (argument.rfind("--", 0) == 0) {
            usageError(err, (hasValue || (argument != "--resources" && argument != "--seeds" && argument != "--scale")
                                 ? "unknown option \""
                                 : "no value after \"") +
                                argument + "\"");
            return false;
        } else {
            options.positional.push_back(argument);
        }
    }
    return true;
}

void useResources(const std::string& folder) {
    // An empty folder keeps the engine's default root, which is the game's own resources.
    if (!folder.empty()) cocos2d::FileUtils::getInstance()->setResourceRoot(folder);
}

int check(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.positional.size() > 1) {
        return usageError(err, "check takes one resource folder; \"" + options.positional[1] + "\" is one too many");
    }
    // A positional folder wins over --resources when both are given.
    useResources(options.positional.empty() ? options.resources : options.positional[0]);
    // StageCheck needs a running engine. The harness lives until check returns, with drawing off
    // because only the engine's reports are read.
    cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
    headless.setDrawing(false);
    int errors = 0;
    for (const DataCheck::Problem& problem : StageCheck::run()) {
        out << StageCheck::format(problem) << "\n";
        // Warnings are printed but do not change the exit status.
        if (problem.severity == DataCheck::Severity::ERROR) ++errors;
    }
    return errors == 0 ? StageTool::OK : StageTool::FAILED;
}

int render(const Options& options, std::ostream& out, std::ostream& err) {
    int stage = 0;
    if (options.positional.size() < 2) return usageError(err, "render needs a STAGE and an OUT.png");
    if (options.positional.size() > 2) {
        return usageError(err, "render draws one stage; \"" + options.positional[2] + "\" is one too many");
    }
    if (!wholeNumber(options.positional[0], 0, STAGE_COUNT - 1, stage)) {
        return usageError(err, "stage \"" + options.positional[0] + "\": " + stageRange());
    }
    // Found before the whole street is drawn, not after.
    const std::filesystem::path folder = std::filesystem::path(options.positional[1]).parent_path().empty()
                                             ? std::filesystem::path(".")
                                             : std::filesystem::path(options.positional[1]).parent_path();
    std::error_code error;
    // The error_code form reports a failure instead of throwing. A missing folder is a failure
    // (1), not a usage error.
    if (!std::filesystem::is_directory(folder, error) || !writable(folder)) {
        err << "puddlestep-stage: cannot write " << options.positional[1] << ": no folder " << folder.string()
            << " to write into\n";
        return StageTool::FAILED;
    }
    // Set only after the arguments and the output folder pass their checks, right before drawing.
    useResources(options.resources);
    const cocos2d::testing::Image picture = StreetPicture::draw(stage, options.scale, options.overlay);
    // An empty pixel buffer means the drawing failed; a failed save gets the same message.
    if (picture.rgba.empty() || !picture.savePng(options.positional[1])) {
        err << "puddlestep-stage: cannot draw stage " << stage << " into " << options.positional[1] << "\n";
        return StageTool::FAILED;
    }
    // Reports the path and the picture's size in pixels.
    out << options.positional[1] << ": " << picture.width << " x " << picture.height << "\n";
    return StageTool::OK;
}

int solve(const Options& options, std::ostream& out, std::ostream& err) {
    // Kept in the order given, duplicates included: "solve 3 3" gives two rows for stage 3.
    std::vector<int> stages;
    for (const std::string& argument : options.positional) {
        int stage = 0;
        if (!wholeNumber(argument, 0, STAGE_COUNT - 1, stage)) {
            return usageError(err, "stage \"" + argument + "\": " + stageRange());
        }
        stages.push_back(stage);
    }
    if (stages.empty()) {
        // No stage named means every stage, from 0 to the random stage.
        for (int stage = 0; stage < STAGE_COUNT; ++stage) stages.push_back(stage);
    }
    useResources(options.resources);
    // One solver serves all stages, because it owns the engine harness and only one may exist at a
    // time.
    StageSolver solver;
    std::vector<DifficultyTable::Row> rows;
    for (int stage : stages) {
        DifficultyTable::Row row;
        row.stage = stage;
        row.walk = solver.walkStraight(stage);
        // Seeds 1 to N, so a rerun with the same N replays the same plays; a miss adds a score of
        // 0.
        for (int seed = 1; seed <= options.seeds; ++seed) {
            row.scores.push_back(solver.playWithBot(stage, static_cast<std::uint32_t>(seed)).score);
        }
        rows.push_back(row);
    }
    out << (options.markdown ? DifficultyTable::markdown(rows) : DifficultyTable::plain(rows));
    // solve has no failing outcome of its own; misses show up in the table, not in the exit
    // status.
    return StageTool::OK;
}

} // namespace

int StageTool::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return usageError(err, "no command");
    for (const std::string& argument : arguments) {
        // Checked before the command name, so "render --help" and even "bogus -h" print the help
        // and succeed.
        if (argument == "--help" || argument == "-h") {
            out << helpText();
            return OK;
        }
    }
    const std::string& command = arguments[0];
    if (command != "check" && command != "render" && command != "solve") {
        return usageError(err, "unknown command \"" + command + "\"");
    }
    Options options;
    // parse has already written the message.
    if (!parse(arguments, options, err)) return USAGE;
    // Lives until the chosen command returns, covering every engine line the command would
    // produce.
    const QuietLog quiet;
    if (command == "check") return check(options, out, err);
    if (command == "render") return render(options, out, err);
    // Only solve is left after the name check above.
    return solve(options, out, err);
}

namespace {

// Async-signal-safe: nothing but the exit itself. Output not yet written is
// lost, as with any program stopped by a signal.
extern "C" void stopAtOnce(int signal) { std::_Exit(128 + signal); }

} // namespace

void StageTool::stopOnSignals() {
    // Installed before the engine starts SDL, which then leaves them alone:
    // SDL takes SIGINT and SIGTERM only where nobody handles them, and turns
    // them into a quit event that no command of this tool reads.
    // Plain signal(), not sigaction: the Windows build has only the former.
    std::signal(SIGINT, stopAtOnce);
    // Both handlers are installed on every platform the tool builds for, and the exit code is 128
    // plus the signal's number.
    std::signal(SIGTERM, stopAtOnce);
}
