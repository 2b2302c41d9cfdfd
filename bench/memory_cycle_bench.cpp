// Peak resident memory over one full cycle of the four screens, headless:
// title → stage select → stage 0 played to the door (holding right) →
// result → title, with the shipped resources, driven by touches as a player
// would. Prints the peak (VmHWM) after the cycle, beside the peak of the
// bare process with its window open (the baseline, same run).
//
// Runs on SDL's offscreen video driver and dummy audio unless the
// environment names others. Measure a build without sanitizers: their shadow
// memory counts as resident.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cocos2d/testing/Headless.h"
#include "frontend/TitleScene.h"
#include "tests/support/FullCycle.h"

using namespace cocos2d;

namespace {

// Peak resident set of this process, kilobytes.
long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The cycle as the tests play it: a tap on the title, stage 0 from the
// stage select, the right half held in play until the result, taps until
// the title is back.
bool runCycle(testing::Headless& headless) {
    headless.runWithScene(TitleScene::create());
    testsupport::FullCycle game(headless);
    if (game.runOnce(0, testsupport::PlayStyle{})) return true;
    std::fprintf(stderr, "memory_cycle_bench: %s\n", game.failure.c_str());
    return false;
}

} // namespace

int main() {
    std::FILE* logFile = std::fopen("/dev/null", "w");
    setLogSink([logFile](const std::string& line) { std::fprintf(logFile, "%s\n", line.c_str()); });
    bool done = false;
    long baseline = 0;
    long peak = 0;
    {
        testing::Headless headless(Size(1280, 720));
        baseline = peakKb();
        done = runCycle(headless);
        peak = peakKb();
    }
    setLogSink(nullptr);
    std::fclose(logFile);
    if (!done) return 1;
    std::printf("Peak resident memory (VmHWM), one cycle title -> select -> play stage 0 -> result -> title:\n");
    std::printf("memory_window_only: %.1f MB (baseline: the process with its window open)\n",
                static_cast<double>(baseline) / 1024.0);
    std::printf("memory_cycle_ratio: %.2f x (the whole cycle against the window only)\n",
                static_cast<double>(peak) / static_cast<double>(baseline));
    std::printf("memory_cycle_peak: %.1f MB (target < 150)\n", static_cast<double>(peak) / 1024.0);
    return 0;
}
