// How the walking figure looks at the size it is drawn in play. Each walk
// image (700 × 1380 pixels, drawn at 0.18) is drawn where the player stands,
// at PHASES positions a fraction of an output pixel apart, at 1920 × 1080
// and 1280 × 720, over black and over white (which gives its colour and its
// coverage), and compared with the exact area average of the image at the
// same position (tests/support/AreaFilter.h, computed here in double
// precision, premultiplied):
//   - mean and largest error, levels of a colour channel over black and
//     over white, on the pixels either covers, each position judged at
//     its best placement: the exact one or a whole pixel next to it, of
//     the exact size or rounded to whole pixels (a renderer may draw a
//     figure held at its drawn size, in whole pixels, at whole pixels;
//     that moves it by up to half a pixel, which is no fault of its filter;
//     what that move alone costs is printed beside, "at the nearest whole
//     pixel");
//   - shimmer: a figure moved sideways by less than a pixel keeps the ink of
//     each of its rows; the row ink variation is how much each row's sums
//     (premultiplied colour and alpha) spread over the positions, as a share
//     of the row's ink. The reference's own figure shows it is near 0; a
//     renderer that picks single image pixels makes the figure flicker;
//   - the change from one position to the next, mean levels on the pixels
//     either position covers, beside the reference's (what the move alone
//     changes).
//
// Runs headless on the shipped resources.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Png.h"
#include "base/Common.h"
#include "characters/WalkAnimation.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "tests/support/AreaFilter.h"

using namespace cocos2d;
using testsupport::AreaFilter;

namespace {

constexpr int PHASES = 8;                         // positions, 1 / PHASES of an output pixel apart
constexpr float FIGURE_X = 960.0f;                // design points
const float FIGURE_Y = SCREEN_SIZE.height * 0.3f; // where the player stands in play
constexpr int MARGIN = 2;                         // output pixels around the figure's box
constexpr double SHIMMER_TARGET = 1.0;            // % of a row's ink
constexpr double MEAN_TARGET = 2.0;               // levels: 8-bit rounding of a filtered texture and of the blend
constexpr int SIZES[][2] = {{1920, 1080}, {1280, 720}};
const char* const IMAGES[] = {"GameScene/arukuRight1.png", "GameScene/arukuRight2.png", "GameScene/arukuRight3.png",
                              "GameScene/arukuLeft1.png",  "GameScene/arukuLeft2.png",  "GameScene/arukuLeft3.png"};

// A window of the output, premultiplied RGBA in levels (0..255, fractions
// for the reference), rows from the top.
struct Window {
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
    std::vector<double> rgba;

    std::size_t index(int x, int y, int c) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
               static_cast<std::size_t>(c);
    }
    double& at(int x, int y, int c) { return rgba[index(x, y, c)]; }
    double at(int x, int y, int c) const { return rgba[index(x, y, c)]; }
    // Colour channel c laid over an opaque background level.
    double over(int x, int y, int c, double background) const {
        return at(x, y, c) + background * (1.0 - at(x, y, 3) / 255.0);
    }
};

// The frame drawn over black and over white, as premultiplied colour and alpha.
Window fromFrames(const testing::Image& black, const testing::Image& white, Window window) {
    window.rgba.assign(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height) * 4, 0.0);
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(window.y0 + y) * static_cast<std::size_t>(black.width) +
                                   static_cast<std::size_t>(window.x0 + x)) *
                                  4;
            double coverage = 0;
            for (int c = 0; c < 3; ++c) {
                window.at(x, y, c) = black.rgba[i + static_cast<std::size_t>(c)];
                coverage +=
                    255.0 - (white.rgba[i + static_cast<std::size_t>(c)] - black.rgba[i + static_cast<std::size_t>(c)]);
            }
            window.at(x, y, 3) = coverage / 3.0;
        }
    }
    return window;
}

Window fromReference(const AreaFilter::Result& reference, Window window) {
    window.rgba.resize(reference.rgba.size());
    for (std::size_t i = 0; i < reference.rgba.size(); ++i) window.rgba[i] = 255.0 * reference.rgba[i];
    return window;
}

struct Errors {
    double sum = 0;
    long count = 0;
    double largest = 0;
    double mean() const { return count > 0 ? sum / static_cast<double>(count) : 0.0; }
    void add(const Errors& other) {
        sum += other.sum;
        count += other.count;
        largest = std::max(largest, other.largest);
    }
};

// `drawn` against `reference` over black and over white, on the pixels
// either covers.
void addErrors(const Window& drawn, const Window& reference, Errors& errors) {
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (drawn.at(x, y, 3) < 0.5 && reference.at(x, y, 3) < 0.5) continue;
            for (const double background : {0.0, 255.0}) {
                for (int c = 0; c < 3; ++c) {
                    const double off = std::fabs(drawn.over(x, y, c, background) - reference.over(x, y, c, background));
                    errors.sum += off;
                    ++errors.count;
                    errors.largest = std::max(errors.largest, off);
                }
            }
        }
    }
}

// Ink of each row and channel of each position: the spread over the
// positions as a share of the mean, summed over rows and channels, %.
double rowInkVariation(const std::vector<Window>& positions) {
    double spread = 0;
    double ink = 0;
    const Window& first = positions.front();
    for (int y = 0; y < first.height; ++y) {
        for (int c = 0; c < 4; ++c) {
            double low = 1e300;
            double high = -1e300;
            double sum = 0;
            for (const Window& w : positions) {
                double row = 0;
                for (int x = 0; x < w.width; ++x) row += w.at(x, y, c);
                low = std::min(low, row);
                high = std::max(high, row);
                sum += row;
            }
            spread += high - low;
            ink += sum / static_cast<double>(positions.size());
        }
    }
    return ink > 0 ? 100.0 * spread / ink : 0.0;
}

struct SizeFigures {
    Errors drawn;
    Errors ideal;                // the exact figure moved to the nearest whole pixel, against itself unmoved
    double shimmer = 0;          // % row ink variation, worst image
    double referenceShimmer = 0; // the same of the reference
    Errors step;                 // drawn figure, one position against the next
    Errors referenceStep;        // the same of the reference
    double drawnWidth = 0;
    double drawnHeight = 0;
};

SizeFigures measure(int width, int height) {
    SizeFigures figures;
    testing::Headless headless(Size(static_cast<float>(width), static_cast<float>(height)));
    Scene* scene = Scene::create();
    LayerColor* backdrop = LayerColor::create(Color3B::BLACK, 255);
    scene->addChild(backdrop);
    headless.runWithScene(scene);
    headless.step();
    const double pixel = width / static_cast<double>(SCREEN_SIZE.width); // output pixels per design point

    for (const char* name : IMAGES) {
        testing::Image picture;
        if (!look::loadPng(FileUtils::getInstance()->fullPathForFilename(name), picture)) {
            std::fprintf(stderr, "walk_shimmer: cannot read %s\n", name);
            continue;
        }
        const double w = picture.width * static_cast<double>(WalkAnimation::FIGURE_SCALE) * pixel;
        const double h = picture.height * static_cast<double>(WalkAnimation::FIGURE_SCALE) * pixel;
        figures.drawnWidth = w;
        figures.drawnHeight = h;
        const double top = (SCREEN_SIZE.height - FIGURE_Y) * pixel - h / 2;
        Window window;
        window.x0 = static_cast<int>(std::floor(FIGURE_X * pixel - w / 2)) - MARGIN;
        window.y0 = static_cast<int>(std::floor(top)) - MARGIN;
        window.width = static_cast<int>(std::ceil(w)) + 2 * MARGIN + 2; // room for the shift
        window.height = static_cast<int>(std::ceil(h)) + 2 * MARGIN + 1;

        std::vector<Window> drawn;
        std::vector<Window> exact;
        for (int k = 0; k < PHASES; ++k) {
            const double shift = k / static_cast<double>(PHASES); // output pixels
            Sprite* figure = Sprite::create(name);
            figure->setScale(WalkAnimation::FIGURE_SCALE);
            figure->setPosition(Vec2(FIGURE_X + static_cast<float>(shift / pixel), FIGURE_Y));
            scene->addChild(figure);
            backdrop->setColor(Color3B::BLACK);
            headless.step();
            const testing::Image overBlack = headless.capture();
            backdrop->setColor(Color3B::WHITE);
            headless.step();
            const testing::Image overWhite = headless.capture();
            figure->removeFromParent();

            const double left = (FIGURE_X * pixel + shift) - w / 2;
            drawn.push_back(fromFrames(overBlack, overWhite, window));
            const auto at = [&](double x, double y, double width, double height) {
                return fromReference(
                    AreaFilter::draw(picture, x - window.x0, y - window.y0, width, height, window.width, window.height),
                    window);
            };
            exact.push_back(at(left, top, w, h));
            // The whole-pixel placements around the exact one, of the exact
            // size and of the whole-pixel size a texture held at its drawn
            // size would have.
            std::vector<Window> placements{exact.back()};
            for (const double x : {std::floor(left), std::ceil(left)}) {
                for (const double y : {std::floor(top), std::ceil(top)}) {
                    placements.push_back(at(x, y, w, h));
                    placements.push_back(at(x, y, std::round(w), std::round(h)));
                }
            }
            Errors best;
            for (const Window& placed : placements) {
                Errors e;
                addErrors(drawn.back(), placed, e);
                if (best.count == 0 || e.mean() < best.mean()) best = e;
            }
            figures.drawn.add(best);
            Errors snapped;
            addErrors(at(std::round(left), std::round(top), w, h), exact.back(), snapped);
            figures.ideal.add(snapped);
        }
        figures.shimmer = std::max(figures.shimmer, rowInkVariation(drawn));
        for (std::size_t k = 0; k + 1 < drawn.size(); ++k) {
            addErrors(drawn[k + 1], drawn[k], figures.step);
            addErrors(exact[k + 1], exact[k], figures.referenceStep);
        }
        figures.referenceShimmer = std::max(figures.referenceShimmer, rowInkVariation(exact));
    }
    return figures;
}

} // namespace

int main() {
    std::FILE* logFile = std::fopen("/dev/null", "w");
    setLogSink([logFile](const std::string& line) { std::fprintf(logFile, "%s\n", line.c_str()); });
    std::vector<SizeFigures> all;
    for (const auto& size : SIZES) all.push_back(measure(size[0], size[1]));
    setLogSink(nullptr);
    std::fclose(logFile);

    std::printf("Walking figure, %zu images x %d positions 1/%d pixel apart, against the exact area average:\n",
                std::size(IMAGES), PHASES, PHASES);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SizeFigures& f = all[i];
        const std::string size = std::to_string(SIZES[i][0]) + "x" + std::to_string(SIZES[i][1]);
        std::printf("%s (figure %.1f x %.1f pixels):\n", size.c_str(), f.drawnWidth, f.drawnHeight);
        std::printf("walk %s mean error: %.2f levels (target <= %.1f; at the nearest whole pixel the exact figure "
                    "is off by %.2f)\n",
                    size.c_str(), f.drawn.mean(), MEAN_TARGET, f.ideal.mean());
        std::printf("walk %s largest error: %.0f levels (target: none; at the nearest whole pixel %.0f)\n",
                    size.c_str(), f.drawn.largest, f.ideal.largest);
        std::printf("walk %s shimmer: %.2f %% row ink variation (target <= %.1f; the reference's %.2f)\n", size.c_str(),
                    f.shimmer, SHIMMER_TARGET, f.referenceShimmer);
        std::printf("walk %s change between neighbouring positions: %.2f levels (target: none; the reference's %.2f)\n",
                    size.c_str(), f.step.mean(), f.referenceStep.mean());
    }
    return 0;
}
