// Compares two renderings of the same frames pixel by pixel: every PNG under
// BASE_DIR with the one of the same name under WORK_DIR (bench/look/compare.sh
// runs it on the frames of look_frames). For each frame, one line:
//   - the share of pixels whose largest channel differs by more than
//     NOTICEABLE levels, and the box around them;
//   - the largest difference of any channel, and where;
//   - the largest difference of 8 × 8 block averages, and where, and the
//     share of blocks off by more than BLOCK_LIMIT levels.
// Pixel differences come from resampling (a small figure filtered by area
// instead of sampled, a picture moved by half a pixel to a whole one) as
// much as from faults; block averages barely move under resampling, while a
// missing, displaced, wrongly blended or tinted picture moves a block
// average by a large part of its contrast. The budget is on the blocks; the
// pixels say where to look.
//
// Writes each difference, eight times amplified, under DIFF_DIR (when
// given). The last lines give the worst frame of each figure; the exit
// status is 0 when every frame was read and is within the budget.
//
// Usage: frame_diff BASE_DIR WORK_DIR [DIFF_DIR]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Png.h"

namespace {

constexpr int NOTICEABLE = 8;              // levels: beyond 8-bit rounding of a filter or a blend
constexpr int BLOCK = 8;                   // pixels a side
constexpr int SHIFT = 1;                   // pixels a block may have moved
constexpr double BLOCK_LIMIT = 16;         // levels of a block average
constexpr double BLOCK_BUDGET = 24;        // levels: the largest block difference allowed
constexpr double BLOCKS_OVER_BUDGET = 0.1; // % of blocks allowed past BLOCK_LIMIT

using Frame = cocos2d::testing::Image;

int at(const Frame& frame, int x, int y, int c) {
    return frame
        .rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 4 +
              static_cast<std::size_t>(c)];
}

struct Figures {
    long noticeable = 0;                            // pixels
    int left = 0, top = 0, right = -1, bottom = -1; // box of the noticeable pixels
    int largest = 0;
    int largestX = 0, largestY = 0;
    double largestBlock = 0;
    int blockX = 0, blockY = 0; // top left pixel of that block
    long blocks = 0;
    long blocksOver = 0;
};

void comparePixels(const Frame& a, const Frame& b, Figures& f, Frame& diff) {
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(at(a, x, y, c) - at(b, x, y, c));
                worst = std::max(worst, d);
                diff.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                           static_cast<std::size_t>(x)) *
                              4 +
                          static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::min(255, d * 8));
            }
            if (worst > f.largest) {
                f.largest = worst;
                f.largestX = x;
                f.largestY = y;
            }
            if (worst <= NOTICEABLE) continue;
            if (f.noticeable++ == 0) {
                f.left = f.right = x;
                f.top = f.bottom = y;
            }
            f.left = std::min(f.left, x);
            f.right = std::max(f.right, x);
            f.top = std::min(f.top, y);
            f.bottom = std::max(f.bottom, y);
        }
    }
}

// Running sums of each colour channel, for the average of any rectangle.
class Sums {
public:
    explicit Sums(const Frame& frame) : width_(frame.width + 1), height_(frame.height + 1) {
        sums_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 0);
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    cell(x + 1, y + 1, c) = at(frame, x, y, c) + cell(x, y + 1, c) + cell(x + 1, y, c) - cell(x, y, c);
                }
            }
        }
    }
    // Channel c averaged over the BLOCK × BLOCK square at x, y (inside the frame).
    double block(int x, int y, int c) const {
        const long sum = cell(x + BLOCK, y + BLOCK, c) - cell(x, y + BLOCK, c) - cell(x + BLOCK, y, c) + cell(x, y, c);
        return static_cast<double>(sum) / (BLOCK * BLOCK);
    }
    int width() const { return width_ - 1; }
    int height() const { return height_ - 1; }

private:
    std::size_t index(int x, int y, int c) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3 +
               static_cast<std::size_t>(c);
    }
    long& cell(int x, int y, int c) { return sums_[index(x, y, c)]; }
    long cell(int x, int y, int c) const { return sums_[index(x, y, c)]; }

    int width_;
    int height_;
    std::vector<long> sums_;
};

// How far the block at x, y of `from` is from the nearest block of `to`
// within SHIFT pixels: the largest channel difference of their averages.
double blockDistance(const Sums& from, const Sums& to, int x, int y) {
    double nearest = 1e9;
    for (int dy = -SHIFT; dy <= SHIFT; ++dy) {
        for (int dx = -SHIFT; dx <= SHIFT; ++dx) {
            const int tx = std::clamp(x + dx, 0, to.width() - BLOCK);
            const int ty = std::clamp(y + dy, 0, to.height() - BLOCK);
            double worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(from.block(x, y, c) - to.block(tx, ty, c)));
            nearest = std::min(nearest, worst);
        }
    }
    return nearest;
}

// Both ways round: a picture missing from either frame shows.
void compareBlocks(const Frame& a, const Frame& b, Figures& f) {
    const Sums sa(a);
    const Sums sb(b);
    for (int by = 0; by + BLOCK <= a.height; by += BLOCK) {
        for (int bx = 0; bx + BLOCK <= a.width; bx += BLOCK) {
            const double worst = std::max(blockDistance(sa, sb, bx, by), blockDistance(sb, sa, bx, by));
            ++f.blocks;
            if (worst > BLOCK_LIMIT) ++f.blocksOver;
            if (worst > f.largestBlock) {
                f.largestBlock = worst;
                f.blockX = bx;
                f.blockY = by;
            }
        }
    }
}

struct Worst {
    double value = -1;
    std::string frame;
    // "; worst: <frame>", empty when no frame differs.
    std::string where() const { return value > 0 ? "; worst: " + frame : ""; }
    void offer(double v, const std::string& name) {
        if (v > value) {
            value = v;
            frame = name;
        }
    }
};

struct Summary {
    int frames = 0;
    int within = 0;
    int unreadable = 0;
    Worst pixelsOver;
    Worst largest;
    Worst largestBlock;
    Worst blocksOver;
};

// One frame: its line, and its figures into `summary`.
void compareFrame(const std::string& name, const std::string& basePath, const std::string& workPath,
                  const std::string& diffPath, Summary& summary) {
    ++summary.frames;
    Frame base;
    Frame work;
    if (!look::loadPng(basePath, base) || !look::loadPng(workPath, work) || base.width != work.width ||
        base.height != work.height) {
        std::printf("%s: cannot compare %s with %s (missing, unreadable or of another size)\n", name.c_str(),
                    basePath.c_str(), workPath.c_str());
        ++summary.unreadable;
        return;
    }
    Figures f;
    Frame diff = base;
    comparePixels(base, work, f, diff);
    compareBlocks(base, work, f);
    if (!diffPath.empty()) {
        std::filesystem::create_directories(std::filesystem::path(diffPath).parent_path());
        if (!diff.savePng(diffPath)) std::fprintf(stderr, "frame_diff: cannot write %s\n", diffPath.c_str());
    }
    const double pixelsOver =
        100.0 * static_cast<double>(f.noticeable) / (static_cast<double>(base.width) * base.height);
    const double blocksOver = 100.0 * static_cast<double>(f.blocksOver) / static_cast<double>(f.blocks);
    const bool within = f.largestBlock <= BLOCK_BUDGET && blocksOver <= BLOCKS_OVER_BUDGET;
    std::printf("%s: %.3f %% of pixels over %d levels", name.c_str(), pixelsOver, NOTICEABLE);
    if (f.noticeable > 0) std::printf(" (within %d,%d-%d,%d)", f.left, f.top, f.right, f.bottom);
    std::printf(", largest %d levels at %d,%d; largest block %.1f levels at %d,%d, %.3f %% of blocks over %.0f: %s\n",
                f.largest, f.largestX, f.largestY, f.largestBlock, f.blockX, f.blockY, blocksOver, BLOCK_LIMIT,
                within ? "within budget" : "OVER BUDGET");
    if (within) ++summary.within;
    summary.pixelsOver.offer(pixelsOver, name);
    summary.largest.offer(f.largest, name);
    summary.largestBlock.offer(f.largestBlock, name);
    summary.blocksOver.offer(blocksOver, name);
}

// Every PNG under `folder`, as paths relative to it, sorted.
std::vector<std::string> framesUnder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: frame_diff BASE_DIR WORK_DIR [DIFF_DIR]\n");
        return 2;
    }
    const std::string baseDir = argv[1];
    const std::string workDir = argv[2];
    const std::string diffDir = argc == 4 ? argv[3] : "";
    Summary s;
    for (const std::string& frame : framesUnder(baseDir)) {
        const std::string name = frame.substr(0, frame.size() - 4);
        compareFrame(name, baseDir + "/" + frame, workDir + "/" + frame, diffDir.empty() ? "" : diffDir + "/" + frame,
                     s);
    }
    if (s.frames == 0) {
        std::fprintf(stderr, "frame_diff: no frames under %s\n", baseDir.c_str());
        return 1;
    }
    std::printf("look largest block difference: %.1f levels (target <= %.0f%s)\n", s.largestBlock.value, BLOCK_BUDGET,
                s.largestBlock.where().c_str());
    std::printf("look blocks over %.0f levels: %.3f %% (target <= %.1f%s)\n", BLOCK_LIMIT, s.blocksOver.value,
                BLOCKS_OVER_BUDGET, s.blocksOver.where().c_str());
    std::printf("look pixels over %d levels: %.3f %% (target: none, they say where to look%s)\n", NOTICEABLE,
                s.pixelsOver.value, s.pixelsOver.where().c_str());
    std::printf("look largest pixel difference: %.0f levels (target: none%s)\n", s.largest.value,
                s.largest.where().c_str());
    std::printf("look frames within budget: %d of %d (target: all)\n", s.within, s.frames);
    return s.within == s.frames ? 0 : 1;
}
