// The command line of `puddlestep-stage`: the help, usage errors that name
// the argument at fault, arguments that would draw or play for ever, and
// Ctrl-C and SIGTERM on the real program.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/ResourceFolder.h"
#include "tools/stage/StageTool.h"

namespace fs = std::filesystem;

namespace {

const std::string SHIPPED = testsupport::shippedResources().string();

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = StageTool::run(arguments, out, err);
    return {status, out.str(), err.str()};
}

TEST(StageTool, HelpExitsWithZeroAndGivesTheRanges) {
    for (const char* help : {"--help", "-h"}) {
        const Outcome r = run({help});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        for (const char* part : {"check [RESOURCES]", "render STAGE OUT.png", "solve [STAGE...]", "0 to 30",
                                 "0.001 to 1", "1 to 100000", "130 or 143"}) {
            EXPECT_NE(r.out.find(part), std::string::npos) << part;
        }
    }
    EXPECT_EQ(run({"solve", "3", "--help"}).status, 0) << "help wins over the command";
}

struct UsageCase {
    std::vector<std::string> arguments;
    std::string named; // what the first line of the error says
};

// Names the case in test lists (gtest would print the bytes, pointers
// among them, different every run).
void PrintTo(const UsageCase& usage, std::ostream* out) {
    *out << "puddlestep-stage";
    for (const std::string& argument : usage.arguments) *out << ' ' << argument;
}

class StageToolUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(StageToolUsageTest, ExitsWithTwoNamingTheArgument) {
    const Outcome r = run(GetParam().arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_NE(first.find(GetParam().named), std::string::npos) << first;
    EXPECT_NE(r.err.find("usage: puddlestep-stage"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, StageToolUsageTest,
                         ::testing::Values(UsageCase{{}, "no command"}, UsageCase{{"lint"}, "unknown command \"lint\""},
                                           UsageCase{{"check", "a", "b"}, "\"b\" is one too many"},
                                           UsageCase{{"render", "31", "x.png"}, "stage \"31\": a stage is 0 to 30"},
                                           UsageCase{{"render", "3"}, "render needs a STAGE and an OUT.png"},
                                           UsageCase{{"solve", "4", "-1"}, "stage \"-1\": a stage is 0 to 30"},
                                           UsageCase{{"solve", "--seeds", "0"},
                                                     "--seeds \"0\": seeds are a whole number from 1 to 100000"},
                                           UsageCase{{"solve", "--seeds"}, "no value after \"--seeds\""},
                                           UsageCase{{"solve", "--fast"}, "unknown option \"--fast\""},
                                           // A screen that rounds to no pixel would be drawn for ever.
                                           UsageCase{{"render", "5", "o.png", "--scale", "0.0001"},
                                                     "--scale \"0.0001\": the scale is a number from 0.001 to 1"},
                                           UsageCase{{"render", "5", "o.png", "--scale", "2"}, "--scale \"2\""}));

TEST(StageTool, SmallestScaleDrawsAndAMissingFolderIsFoundBeforeDrawing) {
    const testsupport::ResourceFolder folder;
    const std::string picture = folder.file("o.png");
    const Outcome smallest = run({"render", "0", picture, "--scale", "0.001", "--resources", SHIPPED});
    EXPECT_EQ(smallest.status, 0) << smallest.err;
    EXPECT_EQ(smallest.out, picture + ": 6 x 1\n");

    const Outcome nowhere = run({"render", "0", folder.file("none/o.png"), "--resources", SHIPPED});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("no folder " + folder.file("none")), std::string::npos) << nowhere.err;
}

// A goal nobody reaches, however the data puts it there, is a play the
// bot does not clear and a straight walk that does not get there: each ends
// within its frame budget.
TEST(StageTool, SolveEndsOnAGoalNobodyReaches) {
    const testsupport::LogCapture log;
    for (const char* door : {"99999999999999999999", "nan"}) {
        for (const char* goal : {"<G,0", ""}) {
            testsupport::ResourceFolder folder;
            folder.linkIn(SHIPPED + "/GameScene", "GameScene");
            folder.write("Stage/StageData.txt", std::string("B,0,0,0<F,0,0,0<S,0,1,0") + goal + "<n\n");
            folder.write("Shop/ShopData.txt",
                         "N,plain,G,0,M,0,0,S,0\nN,shop,G," + std::string(door) + ",M,100,700,S,1\n");
            const Outcome r = run({"solve", "0", "--seeds", "1", "--resources", folder.path()});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find("goal not reached"), std::string::npos) << door << goal << "\n" << r.out;
            EXPECT_NE(r.out.find(" 0/1 "), std::string::npos) << r.out;
        }
    }
}

// CPU seconds the process `pid` has used so far.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field); // utime, stime
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The real program under a signal, while it plays: the engine's event
// handling, once started, must not swallow it.
TEST(StageTool, CtrlCAndSigtermStopASolveAtOnce) {
    const std::string program = (testsupport::programFolder() / "puddlestep-stage").string();
    ASSERT_TRUE(fs::exists(program)) << program;
    using Clock = std::chrono::steady_clock;
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::execl(program.c_str(), program.c_str(), "solve", "--seeds", "100000", "--resources", SHIPPED.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Well into its plays: the engine and its event handling are up.
        const Clock::time_point started = Clock::now();
        while (cpuSeconds(pid) < 1.5 && Clock::now() - started < std::chrono::seconds(120)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        int waitStatus = 0;
        ASSERT_EQ(::waitpid(pid, &waitStatus, WNOHANG), 0) << "ended before the signal";
        ::kill(pid, signal);
        // At once: well within a second on a quiet machine. The deadline
        // leaves room for the sanitizer build giving back its memory on a
        // busy one; a signal ignored, as before, never ends the solve.
        const Clock::time_point sent = Clock::now();
        pid_t ended = 0;
        while ((ended = ::waitpid(pid, &waitStatus, WNOHANG)) == 0 && Clock::now() - sent < std::chrono::seconds(3)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (ended == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &waitStatus, 0);
            ADD_FAILURE() << "still running three seconds after signal " << signal;
            continue;
        }
        ASSERT_TRUE(WIFEXITED(waitStatus)) << "signal " << signal;
        EXPECT_EQ(WEXITSTATUS(waitStatus), status);
    }
}

} // namespace
