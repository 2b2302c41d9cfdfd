/*
 * Renders a stage's street off screen and stitches it into one wide picture. draw runs the stage's
 * map in a headless view one screen wide. It slides the map left by one screen width per step,
 * captures each frame and pastes it at the matching pixel column of a four-byte-per-pixel buffer
 * whose rows run from the top. With the overlay on, drawOverlay then blends the shelter bands,
 * column ticks and posts over the floor through Canvas, which turns design points (y up) into
 * pixels (y down).
 */
#include "tools/stage/StreetPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/Common.h"
#include "gameplay/GameLayer.h"
#include "world/MapCreator.h"
#include "world/ShopBase.h"

using cocos2d::testing::Image;

namespace {

// Plain 8-bit colour; a is the weight blend gives the colour over what is already there, 255
// replacing the pixel outright.
struct Rgba {
    std::uint8_t r, g, b, a;
};

// The bands blend at alpha 200, so the street still shows faintly through them; posts and ticks
// are opaque.
const Rgba SHELTER_BAND{40, 110, 255, 200};
const Rgba EXPOSED_BAND{235, 30, 30, 200};
const Rgba DOOR_POST{255, 210, 0, 255};
const Rgba GOAL_POST{0, 200, 60, 255};
const Rgba START_POST{255, 255, 255, 255};
const Rgba COLUMN_EDGE{0, 0, 0, 255};

// Design points along x to pixels of the picture.
class Canvas {
public:
    Canvas(Image& image, float scale) : image_(image), scale_(scale) {}

    // Blends `colour` over the design rectangle [x0, x1) × [y0, y1), y up.
    void fill(float x0, float x1, float y0, float y1, Rgba colour) {
        // Rounded to pixels and clamped to the image; y flips because pixel rows count down from
        // the top. With scale 0.25, a 270-pixel-high picture and a band from 0 to 120 points, rows
        // 240 to 269 are filled.
        const int left = std::max(0, static_cast<int>(std::lround(x0 * scale_)));
        const int right = std::min(image_.width, static_cast<int>(std::lround(x1 * scale_)));
        const int top = std::max(0, image_.height - static_cast<int>(std::lround(y1 * scale_)));
        const int bottom = std::min(image_.height, image_.height - static_cast<int>(std::lround(y0 * scale_)));
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) blend(x, y, colour);
        }
    }

private:
    void blend(int x, int y, Rgba colour) {
        // Four bytes per pixel, rows laid out one after another from the top.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)) * 4;
        const int a = colour.a;
        const auto mix = [a](std::uint8_t under, std::uint8_t over) {
            // Integer mix over 255: red 255 over black at alpha 200 gives (255·200 + 0·55)/255 =
            // 200.
            return static_cast<std::uint8_t>((over * a + under * (255 - a)) / 255);
        };
        image_.rgba[i] = mix(image_.rgba[i], colour.r);
        image_.rgba[i + 1] = mix(image_.rgba[i + 1], colour.g);
        image_.rgba[i + 2] = mix(image_.rgba[i + 2], colour.b);
        // The blended pixel is always left opaque, whatever alpha it had.
        image_.rgba[i + 3] = 255;
    }

    Image& image_;
    float scale_;
};

// True where the shelter test of play keeps the player dry under eaves:
// strictly inside some building's span.
bool underEaves(const MapCreator& map, float x) {
    for (const ShopBase* building : map.buildings) {
        // Strict on both sides: a point exactly on a span's edge counts as exposed.
        if (x > building->shelterLeftX && x < building->shelterRightX) return true;
    }
    return false;
}

void drawOverlay(Image& image, const MapCreator& map, float scale) {
    Canvas canvas(image, scale);
    // One design point per pixel column is finer than any scale drawn.
    const float step = 1.0f / scale;
    // Each slice is one pixel column wide and takes its colour from the eaves test at its centre.
    for (float x = 0.0f; x < map.stageWidth; x += step) {
        canvas.fill(x, x + step, 0.0f, StreetPicture::BAND_TOP,
                    underEaves(map, x + step / 2.0f) ? SHELTER_BAND : EXPOSED_BAND);
    }
    const float edge = StreetPicture::EDGE_WIDTH / 2.0f;
    // Ticks start at the first column edge, so none is drawn at x 0; each is EDGE_WIDTH points
    // centred on its edge.
    for (float x = MapCreator::COLUMN_WIDTH; x < map.stageWidth; x += MapCreator::COLUMN_WIDTH) {
        canvas.fill(x - edge, x + edge, 0.0f, StreetPicture::BAND_TOP, COLUMN_EDGE);
    }
    const float half = StreetPicture::POST_WIDTH / 2.0f;
    const float start = GameLayer::PLAYER_START.x;
    // Posts are centred on their x and drawn after the bands and ticks, so they cover them; the
    // goal post comes last and covers a door post at the same x.
    canvas.fill(start - half, start + half, 0.0f, StreetPicture::START_POST_TOP, START_POST);
    for (const ShopBase* shop : map.shops) {
        canvas.fill(shop->entranceX - half, shop->entranceX + half, 0.0f, StreetPicture::DOOR_POST_TOP, DOOR_POST);
    }
    canvas.fill(map.goalX - half, map.goalX + half, 0.0f, StreetPicture::GOAL_POST_TOP, GOAL_POST);
}

// Copies `part` (one screen) into `whole` at pixel column `left`.
void paste(Image& whole, const Image& part, int left) {
    // Clamped so that the last screen, which may reach past the street's end, is cut. For example,
    // a 1000-pixel street of 480-pixel screens pastes 40 columns at column 960.
    const int columns = std::min(part.width, whole.width - left);
    const int rows = std::min(part.height, whole.height);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const std::size_t from = (static_cast<std::size_t>(y) * part.width + x) * 4;
            const std::size_t to = (static_cast<std::size_t>(y) * whole.width + left + x) * 4;
            std::copy_n(&part.rgba[from], 4, &whole.rgba[to]);
        }
    }
}

} // namespace

Image StreetPicture::draw(int stage, float scale, bool overlay) {
    // One screen in pixels; the headless view is made this size.
    const int screenWidth = static_cast<int>(std::lround(SCREEN_SIZE.width * scale));
    const int screenHeight = static_cast<int>(std::lround(SCREEN_SIZE.height * scale));
    cocos2d::testing::Headless headless(
        cocos2d::Size(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
    cocos2d::Scene* scene = cocos2d::Scene::create();
    MapCreator* map = MapCreator::create(stage);
    scene->addChild(map);
    headless.runWithScene(scene);

    Image whole;
    whole.width = static_cast<int>(std::lround(map->stageWidth * scale));
    whole.height = screenHeight;
    // The product is taken in long long so that two large ints cannot overflow before the
    // comparison.
    if (whole.width <= 0 || screenWidth <= 0 || screenHeight <= 0 ||
        static_cast<long long>(whole.width) * whole.height > MAX_PIXELS) {
        return Image();
    }
    // Zero-filled, so any pixel no screen covers stays transparent black.
    whole.rgba.assign(static_cast<std::size_t>(whole.width) * static_cast<std::size_t>(whole.height) * 4, 0);
    // Screen by screen; the background stays where play shows it before the
    // camera moves (no parallax shift).
    for (int screen = 0; screen * screenWidth < whole.width; ++screen) {
        // The map moves by whole screens in design points while the paste column moves by whole
        // screens in pixels.
        map->setPositionX(-SCREEN_SIZE.width * static_cast<float>(screen));
        // One step, so the moved map is drawn before the capture.
        headless.step();
        const Image part = headless.capture();
        // A failed capture gives up on the whole picture rather than leave a gap in it.
        if (part.rgba.empty()) return Image();
        paste(whole, part, screen * screenWidth);
    }
    // The overlay is drawn over the finished street, after every screen is pasted.
    if (overlay) drawOverlay(whole, *map, scale);
    return whole;
}
