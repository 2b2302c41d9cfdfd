// CPU time of `puddlestep-stage check` on the shipped resources (every
// thread of the process), against the 2 s that let it run on every save of
// a data file. The baseline, measured in the same run, decodes every PNG of
// the resource folder once: a check that decodes no picture twice and skips
// those whose pixels it does not need stays near or below it.
#include <benchmark/benchmark.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/Common.h"
#include "cocos2d/testing/Headless.h"
#include "support/MedianReporter.h"
#include "tools/stage/StageCheck.h"

namespace {

constexpr double TARGET_SECONDS = 2.0; // CPU, optimised build

std::filesystem::path resources() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "resources";
}

void BM_Check(benchmark::State& state) {
    std::size_t problems = 0;
    for (auto _ : state) {
        // As the program does: a fresh engine for each check.
        cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
        headless.setDrawing(false);
        problems += StageCheck::run().size();
        cocos2d::TextureCache::getInstance().removeAllTextures();
    }
    state.counters["problems"] = static_cast<double>(problems);
}

void BM_DecodeEveryPicture(benchmark::State& state) {
    for (auto _ : state) {
        int pictures = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(resources())) {
            if (entry.path().extension() != ".png") continue;
            SDL_Surface* surface = IMG_Load(entry.path().c_str());
            if (surface != nullptr) ++pictures;
            SDL_FreeSurface(surface);
        }
        state.counters["pictures"] = pictures;
    }
}

} // namespace

int main(int argc, char** argv) {
    cocos2d::FileUtils::getInstance()->setResourceRoot(resources().string());
    cocos2d::setLogSink([](const std::string&) {});
    for (benchmark::internal::Benchmark* measured :
         {benchmark::RegisterBenchmark("BM_Check", BM_Check),
          benchmark::RegisterBenchmark("BM_DecodeEveryPicture", BM_DecodeEveryPicture)}) {
        measured->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    struct Reporter : bench::MedianReporter {
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& run : runs) {
                if (run.aggregate_name == "median") cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
            MedianReporter::ReportRuns(runs);
        }
        std::map<std::string, double> cpu; // milliseconds
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double check = reporter.cpu["BM_Check"] / 1000.0;
    const double decode = reporter.cpu["BM_DecodeEveryPicture"] / 1000.0;
    std::printf("\ncheck of the shipped resources, CPU, median of repetitions:\n");
    std::printf("  check:                  %6.2f s (target < %.1f s: %s)\n", check, TARGET_SECONDS,
                check < TARGET_SECONDS ? "met" : "MISSED");
    std::printf("  every picture decoded:  %6.2f s\n", decode);
    std::printf("  ratio check / decoding: %6.2f\n", decode > 0 ? check / decode : 0.0);
    benchmark::Shutdown();
    cocos2d::setLogSink(nullptr);
    return 0;
}
