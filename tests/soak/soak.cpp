// Long run: plays the whole cycle headless at full speed for a number of
// frames (1/60 s each) and checks that nothing grows. Each cycle taps the
// title, turns the wheel to another stage, plays it with its own pattern of
// held halves and pauses (passers-by walk into a standing player), waits
// through the result and taps back to the title.
//
// Measured on the title, 150 frames after each return: resident memory,
// heap in use, live engine objects, nodes in the running
// scene and cached textures. The
// first cycle turns the wheel past every board, so its previews load every
// stage's scenery: from then on the counts must hold. The run passes when
// the last cycle's counts lie within 5 % of the first cycle's, and the
// floors of resident memory and heap over the run's second half lie within
// 5 % of their floors over the first half; in a sanitizer build
// LeakSanitizer checks the exit as well.
//
// Memory is judged by its floor because a single reading swings by several
// per cent from cycle to cycle with what the last stage left decoded and in
// the allocator's free lists; a leak lifts the floor, a swing does not.
//
//   soak [frames]     default 36000 (ten minutes of game time)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "base/GameFacts.h"
#include "support/FullCycle.h"
#include "support/GameQueries.h"
#include "support/SeedControl.h"

// AddressSanitizer keeps freed memory in a quarantine of up to 256 MB before
// reusing it; filling it would read as growth. A small one still catches
// use after free across a frame. This replaces the engine's own defaults
// (engine/sanitizer/SanitizerDefaults.cpp), so their option comes along.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16:intercept_tls_get_addr=0"; }
// The sanitizers' own count of heap bytes in use; absent without them.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
// Hands the sanitizer allocator's free pages back to the system; absent
// without them.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace {

// On the title before measuring: long enough for its start to settle. After
// 30 frames the heap still swung by 4 MB from cycle to cycle with work the
// fade had left in flight.
constexpr int SETTLE_FRAMES = 150;
constexpr double TOLERANCE = 0.05;

struct Figures {
    long rssKiB = 0;
    long heapKiB = 0; // allocated and not yet freed
    long objects = 0; // live engine objects (Ref)
    long nodes = 0;   // in the running scene's tree
    long textures = 0;
};

long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long heapKiB() {
    if (__sanitizer_get_current_allocated_bytes != nullptr) {
        return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    }
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// Free pages the allocator still holds count as resident until it hands
// them back; handing them back first leaves what is in use.
void releaseFreePages() {
    if (__sanitizer_purge_allocator != nullptr) {
        __sanitizer_purge_allocator();
    } else {
        malloc_trim(0);
    }
}

Figures measure() {
    releaseFreePages();
    Figures f;
    f.rssKiB = residentKiB();
    f.heapKiB = heapKiB();
    f.objects = cocos2d::Ref::liveObjectCount();
    f.nodes = testsupport::countNodes(cocos2d::Director::getInstance()->getRunningScene());
    f.textures = static_cast<long>(cocos2d::TextureCache::getInstance().getTextureCount());
    return f;
}

void print(const char* when, int cycleCount, const testsupport::FullCycle& game, const Figures& f) {
    std::printf("%-6s cycle %4d  stage %2d  score %3d  frame %7ld  rss %7ld KiB  heap %7ld KiB  objects %5ld  "
                "nodes %4ld  textures %3ld\n",
                when, cycleCount, game.stage, game.score, game.frames, f.rssKiB, f.heapKiB, f.objects, f.nodes,
                f.textures);
    std::fflush(stdout);
}

double percent(long from, long to) {
    return from == 0 ? (to == 0 ? 0.0 : 100.0) : 100.0 * static_cast<double>(to - from) / static_cast<double>(from);
}

bool within(const char* what, long first, long last) {
    const double change = percent(first, last);
    const bool ok = change <= TOLERANCE * 100.0 && change >= -TOLERANCE * 100.0;
    std::printf("%-10s first %7ld  last %7ld  change %+6.2f %%  %s\n", what, first, last, change,
                ok ? "ok" : "OUT OF BOUNDS");
    return ok;
}

// The lowest value of one figure over readings [from, to).
long floorOf(long Figures::*figure, const std::vector<Figures>& readings, std::size_t from, std::size_t to) {
    long lowest = readings[from].*figure;
    for (std::size_t i = from; i < to; ++i) lowest = std::min(lowest, readings[i].*figure);
    return lowest;
}

// Memory is judged by its floor over each half of the run.
bool floorsWithin(const char* what, long Figures::*figure, const std::vector<Figures>& readings) {
    const std::size_t n = readings.size();
    return within(what, floorOf(figure, readings, 0, (n + 1) / 2), floorOf(figure, readings, n / 2, n));
}

// Boards to turn for cycle n: the first turns past them all to the random
// board; later ones step through the stages both ways round the wheel.
int boardsToTurn(int n) {
    if (n == 0) return STAGE_COUNT - 1;
    const int stage = (n * 7) % STAGE_COUNT;
    return stage <= STAGE_COUNT / 2 ? stage : stage - STAGE_COUNT;
}

testsupport::PlayStyle styleFor(int n) {
    static const testsupport::PlayStyle styles[] = {
        {30, 0, 0},   // straight to the door
        {60, 30, 15}, // walk, wait, step back
        {20, 60, 0},  // mostly standing: passers-by come to the player
        {45, 0, 10},  // back and forth
    };
    return styles[n % 4];
}

} // namespace

int main(int argc, char** argv) {
    const long frameTarget = argc > 1 ? std::atol(argv[1]) : 36000;
    if (frameTarget <= 0) {
        std::fprintf(stderr, "usage: %s [frames]  (frames of 1/60 s, default 36000)\n", argv[0]);
        return 2;
    }
    // Repeatable runs: every generator gets the next seed.
    testsupport::SeedControl seeds(1, testsupport::SeedControl::Then::Count);
    // The game's chatter would fill the output; engine and data complaints
    // ("Source: what") are shown once each.
    long logLines = 0;
    std::set<std::string> complaints;
    cocos2d::setLogSink([&](const std::string& line) {
        ++logLines;
        if (line.find(": ") != std::string::npos && complaints.insert(line).second && complaints.size() <= 20) {
            std::printf("log: %s\n", line.c_str());
        }
    });

    bool passed = true;
    {
        cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
        headless.runWithScene(TitleScene::create());
        testsupport::FullCycle game(headless);
        std::vector<Figures> readings;
        int cycles = 0;
        while (cycles == 0 || game.frames < frameTarget) {
            if (!game.runOnce(boardsToTurn(cycles), styleFor(cycles))) {
                std::printf("cycle %d (stage %d) stuck: %s\n", cycles, game.stage, game.failure.c_str());
                passed = false;
                break;
            }
            game.step(SETTLE_FRAMES);
            readings.push_back(measure());
            print(cycles == 0 ? "first" : "after", cycles, game, readings.back());
            ++cycles;
        }
        std::printf("%d cycles, %ld frames (%.1f min of game time), %ld log lines, %zu distinct complaints\n", cycles,
                    game.frames, static_cast<double>(game.frames) / 3600.0, logLines, complaints.size());
        if (passed) {
            const Figures& first = readings.front();
            const Figures& last = readings.back();
            passed = floorsWithin("rss floor", &Figures::rssKiB, readings) &
                     floorsWithin("heap floor", &Figures::heapKiB, readings) &
                     within("objects", first.objects, last.objects) & within("nodes", first.nodes, last.nodes) &
                     within("textures", first.textures, last.textures);
        }
    }
    cocos2d::setLogSink(nullptr);
    std::printf("%s\n", passed ? "PASS" : "FAIL");
    return passed ? 0 : 1;
}
