#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "EngineAccess.h"
#include "SdlRenderer.h"
#include "StencilClipper.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/Colors.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;
using testsupport::near;
using Compositing = StencilClipper::Compositing;

namespace {

// One way for clipped content to reach the output, forced on a renderer.
struct Path {
    const char* name;
    const char* driver;
    Compositing compositing;
    bool cutting; // masks of few rectangles cut the content's draws
};

void PrintTo(const Path& path, std::ostream* out) { *out << path.name; }

const Path PATHS[] = {
    {"opengl_cut", "opengl", Compositing::GPU, true},
    {"opengl_gpu_layer", "opengl", Compositing::GPU, false},
    {"opengl_cpu_layer", "opengl", Compositing::CPU, false},
    {"software_cut", "software", Compositing::CPU, true},
    {"software_cpu_layer", "software", Compositing::CPU, false},
};

const Color3B YELLOW(255, 255, 0);
const Color3B MAGENTA(255, 0, 255);
// Translucent red over the blue background.
const Color3B HALF_RED(128, 0, 127);

// A 64 × 64 image in four quadrants: red, white over yellow, magenta.
void writeQuadrants(const testsupport::ResourceFolder& folder) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < 64; ++x) {
            const Color3B c = y < 32 ? (x < 32 ? Color3B::RED : Color3B::WHITE) : (x < 32 ? YELLOW : MAGENTA);
            row[x * 4] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = 255;
        }
    }
    IMG_SavePNG(surface, folder.file("quadrants.png").c_str());
    SDL_FreeSurface(surface);
}

// White in 16-pixel squares of alpha 255 and 0: a mask of far too many
// rectangles to cut draws to.
void writeChecker(const testsupport::ResourceFolder& folder) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 400; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < 400; ++x) {
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = ((x / 16 + y / 16) % 2 == 0) ? 255 : 0;
        }
    }
    IMG_SavePNG(surface, folder.file("checker.png").c_str());
    SDL_FreeSurface(surface);
}

Color3B pixel(const cocos2d::testing::Image& frame, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + x) * 4;
    return Color3B(frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]);
}

// Each case runs on every path: the same stencil must clip the same way
// however the content reaches the output.
class StencilClipperTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        const char* forced = std::getenv("SDL_RENDER_DRIVER");
        if (forced != nullptr && std::string(forced) != GetParam().driver) {
            GTEST_SKIP() << "renderer forced to " << forced;
        }
        folder.writeImage("white.png", 16, 16, Color3B::WHITE);
        writeQuadrants(folder);
        // 300 × 100 pixels in three bands of alpha 0, 100 and 255, green so
        // that a stencil pixel that shows is seen.
        folder.writeAlphaBands("bands.png", {0, 100, 255}, 100, 100, Color3B::GREEN);
        writeChecker(folder);
        open(Size(960, 540));
    }

    // A fresh harness with a window of `frameSize` pixels, on this path.
    void open(const Size& frameSize) {
        harness.reset();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam().driver);
        harness = std::make_unique<cocos2d::testing::Headless>(frameSize, folder.path());
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        view = Director::getInstance()->getOpenGLView();
        ASSERT_NE(view, nullptr);
        renderer = &static_cast<SdlRenderer&>(EngineAccess::getRenderer(*view));
        ASSERT_TRUE(renderer->clipper().setCompositing(GetParam().compositing));
        renderer->clipper().setCutting(GetParam().cutting);
    }

    Texture2D& texture(const std::string& name) { return *TextureCache::getInstance().addImage(name); }

    // One whole frame over a blue design area.
    cocos2d::testing::Image frame(const std::function<void()>& draw) {
        renderer->clear(Color3B::BLACK);
        renderer->fillRect(Rect(0, 0, 1920, 1080), Color3B::BLUE, 1.0f);
        draw();
        EngineAccess::present(*view);
        return harness->capture();
    }

    void clip(const std::function<void()>& stencil, const std::function<void()>& content, float threshold = 0.0f,
              bool inverted = false) {
        renderer->drawClipped(stencil, content, threshold, inverted);
    }
    void fill(const Rect& box, const Color3B& color = Color3B::RED, float opacity = 1.0f) {
        renderer->fillRect(box, color, opacity);
    }
    void redEverywhere(float opacity = 1.0f) { fill(Rect(-1000, -1000, 4000, 3000), Color3B::RED, opacity); }

    testsupport::ResourceFolder folder;
    std::unique_ptr<cocos2d::testing::Headless> harness;
    GLView* view = nullptr;
    SdlRenderer* renderer = nullptr;
};

TEST_P(StencilClipperTest, KeepsContentWhereTheStencilsAlphaPasses) {
    // Bands of texture alpha 0, 100 and 255 from x 600, then a fill of
    // alpha 102 from x 900.
    auto stencil = [&] {
        renderer->drawTexture(texture("bands.png"), Rect(600, 400, 300, 100), false, Color3B::WHITE, 1.0f);
        fill(Rect(900, 400, 100, 100), Color3B::WHITE, 0.4f);
    };
    const Vec2 points[] = {{650, 450}, {750, 450}, {850, 450}, {950, 450}, {300, 450}};
    struct Case {
        float threshold;
        bool inverted;
        bool shown[5]; // bands 0, 1, 2, the fill, outside the stencil
    };
    const Case cases[] = {
        {0.0f, false, {false, true, true, true, false}},
        {0.5f, false, {false, false, true, false, false}},
        // From 1 on every pixel the stencil covers counts, transparent or not.
        {1.0f, false, {true, true, true, true, false}},
        {0.0f, true, {true, false, false, false, true}},
        {0.5f, true, {true, true, false, true, true}},
    };
    // One frame after another with the same stencil draws: a kept mask is
    // not reused for another threshold or inversion.
    for (const Case& c : cases) {
        const cocos2d::testing::Image shot = frame([&] {
            clip(
                stencil, [&] { redEverywhere(); }, c.threshold, c.inverted);
        });
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(near(shot.colorAt(points[i]), c.shown[i] ? Color3B::RED : Color3B::BLUE))
                << "threshold " << c.threshold << (c.inverted ? " inverted" : "") << ", point " << i;
        }
    }
}

TEST_P(StencilClipperTest, ClippedTexturesKeepTheirMappingAndFlips) {
    // The quadrant image over x 400..800, y 300..700; only its part right of
    // x 560 and below y 540 (image u and v from 0.4 on) is kept.
    struct Case {
        const char* name;
        bool flipX;
        bool mirrorX; // drawn with a negative width
        bool mirrorY; // drawn with a negative height
    };
    const Case cases[] = {
        {"plain", false, false, false},      {"flipped", true, false, false},
        {"mirrored", false, true, false},    {"flipped and mirrored", true, true, false},
        {"upside down", false, false, true}, {"flipped, upside down", true, false, true},
    };
    const float uvs[] = {0.45f, 0.6f, 0.9f};
    for (const Case& c : cases) {
        const Rect box(c.mirrorX ? 800.0f : 400.0f, c.mirrorY ? 700.0f : 300.0f, c.mirrorX ? -400.0f : 400.0f,
                       c.mirrorY ? -400.0f : 400.0f);
        const cocos2d::testing::Image shot = frame([&] {
            clip([&] { fill(Rect(560, 300, 240, 240), Color3B::WHITE); },
                 [&] { renderer->drawTexture(texture("quadrants.png"), box, c.flipX, Color3B::WHITE, 1.0f); });
        });
        const bool turnedX = c.flipX != c.mirrorX;
        for (float u : uvs) {
            for (float v : uvs) {
                const float imageU = turnedX ? 1.0f - u : u;
                const float imageV = c.mirrorY ? 1.0f - v : v;
                const Color3B expected = imageV < 0.5f ? (imageU < 0.5f ? Color3B::RED : Color3B::WHITE)
                                                       : (imageU < 0.5f ? YELLOW : MAGENTA);
                EXPECT_TRUE(near(shot.colorAt(Vec2(400.0f + 400.0f * u, 700.0f - 400.0f * v)), expected))
                    << c.name << " at u " << u << ", v " << v;
            }
        }
        EXPECT_TRUE(near(shot.colorAt(Vec2(480, 620)), Color3B::BLUE)) << c.name;
        EXPECT_TRUE(near(shot.colorAt(Vec2(480, 340)), Color3B::BLUE)) << c.name;
        EXPECT_TRUE(near(shot.colorAt(Vec2(760, 620)), Color3B::BLUE)) << c.name;
    }
}

TEST_P(StencilClipperTest, TranslucentAndTintedContentBlendsAsItWouldUnclipped) {
    // The same content unclipped on the left and clipped on the right.
    auto content = [&](float x) {
        renderer->drawTexture(texture("white.png"), Rect(x, 300, 400, 400), false, Color3B(200, 120, 40), 0.6f);
        fill(Rect(x + 200, 300, 200, 400), Color3B::RED, 0.3f);
        fill(Rect(x, 300, 100, 400), Color3B::GREEN, 0.5f);
    };
    const cocos2d::testing::Image shot = frame([&] {
        content(200);
        clip([&] { fill(Rect(1000, 200, 600, 600), Color3B::WHITE); }, [&] { content(1100); });
    });
    for (float dx : {50.0f, 150.0f, 300.0f}) {
        const Color3B unclipped = shot.colorAt(Vec2(200 + dx, 500));
        const Color3B clipped = shot.colorAt(Vec2(1100 + dx, 500));
        EXPECT_TRUE(near(clipped, unclipped, 4)) << "at " << dx << ": " << ::testing::PrintToString(clipped) << " vs "
                                                 << ::testing::PrintToString(unclipped);
    }
    EXPECT_TRUE(near(shot.colorAt(Vec2(1050, 500)), Color3B::BLUE));
}

TEST_P(StencilClipperTest, ClippedDrawsBlendEachAsItsOwn) {
    // The quadrant image has no transparent pixel: copied without blending
    // at full opacity, blended below it. Inside a clip, a translucent draw
    // right after an opaque one of the same image must still blend.
    auto quadrants = [&](float x, float opacity) {
        renderer->drawTexture(texture("quadrants.png"), Rect(x, 300, 300, 300), false, Color3B::WHITE, opacity);
    };
    const cocos2d::testing::Image shot = frame([&] {
        quadrants(100, 1.0f);
        quadrants(500, 0.5f);
        clip([&] { fill(Rect(1000, 200, 800, 500), Color3B::WHITE); },
             [&] {
                 quadrants(1000, 1.0f);
                 quadrants(1400, 0.5f);
             });
    });
    for (float dx : {60.0f, 240.0f}) {
        for (float dy : {60.0f, 240.0f}) {
            for (float x : {100.0f, 500.0f}) {
                const Color3B unclipped = shot.colorAt(Vec2(x + dx, 300 + dy));
                const Color3B clipped = shot.colorAt(Vec2(x + 900 + dx, 300 + dy));
                EXPECT_TRUE(near(clipped, unclipped, 4))
                    << "image at " << x << ", at " << dx << "," << dy << ": " << ::testing::PrintToString(clipped)
                    << " vs " << ::testing::PrintToString(unclipped);
            }
        }
    }
    EXPECT_TRUE(near(shot.colorAt(Vec2(560, 540)), Color3B(128, 0, 127), 8)); // translucent red over blue
}

TEST_P(StencilClipperTest, ClipInsideClipShowsTheOverlapOnly) {
    // Outer 400..1000 × 200..600, inner 700..1300 × 400..800.
    const cocos2d::testing::Image shot = frame([&] {
        clip([&] { fill(Rect(400, 200, 600, 400), Color3B::WHITE); },
             [&] { clip([&] { fill(Rect(700, 400, 600, 400), Color3B::WHITE); }, [&] { redEverywhere(0.5f); }); });
    });
    EXPECT_TRUE(near(shot.colorAt(Vec2(850, 500)), HALF_RED, 8));
    EXPECT_TRUE(near(shot.colorAt(Vec2(550, 300)), Color3B::BLUE));  // outer only
    EXPECT_TRUE(near(shot.colorAt(Vec2(1150, 700)), Color3B::BLUE)); // inner only
    EXPECT_TRUE(near(shot.colorAt(Vec2(200, 900)), Color3B::BLUE));
}

// A clip's mask stays in use while clips nested in its content push it out
// of the cache of kept masks.
TEST_P(StencilClipperTest, OuterMaskHoldsWhileNestedClipsCycleTheCache) {
    // The outer stencil is an L: 400..1000 × 200..600 without its top-right
    // quarter (700..1000 × 400..600), which stays blue.
    auto outer = [&] {
        fill(Rect(400, 200, 600, 200), Color3B::WHITE);
        fill(Rect(400, 400, 300, 200), Color3B::WHITE);
    };
    // Six different inner squares, one of them over the notch.
    auto inner = [&] {
        for (int i = 0; i < 5; ++i) {
            const float x = 420.0f + 110.0f * static_cast<float>(i);
            clip([&] { fill(Rect(x, 220, 100, 100), Color3B::WHITE); }, [&] { redEverywhere(); });
        }
        clip([&] { fill(Rect(650, 450, 300, 100), Color3B::WHITE); }, [&] { redEverywhere(); });
    };
    for (int round = 0; round < 2; ++round) {
        const cocos2d::testing::Image shot = frame([&] { clip(outer, inner); });
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(near(shot.colorAt(Vec2(470.0f + 110.0f * static_cast<float>(i), 270)), Color3B::RED))
                << "square " << i << ", round " << round;
        }
        EXPECT_TRUE(near(shot.colorAt(Vec2(675, 500)), Color3B::RED)) << round;  // the L's part of the last
        EXPECT_TRUE(near(shot.colorAt(Vec2(800, 500)), Color3B::BLUE)) << round; // the notch's part
        EXPECT_TRUE(near(shot.colorAt(Vec2(470, 360)), Color3B::BLUE)) << round; // between the squares
    }
}

TEST_P(StencilClipperTest, FollowsAStencilThatChangesAndComesBack) {
    // Square A is 400..600 × 400..600, B the same at x 1200. A kept mask
    // must not serve a stencil that moved, nor one that changed within the
    // same extent (A's right half drawn too faint for the threshold).
    struct Step {
        const char* name;
        float x;
        float rightHalfOpacity;
        bool shown[3]; // A's left half, A's right half, B
    };
    const Step steps[] = {
        {"A", 400, 1.0f, {true, true, false}},
        {"B", 1200, 1.0f, {false, false, true}},
        {"A, right half faint", 400, 0.3f, {true, false, false}},
        {"A again", 400, 1.0f, {true, true, false}},
    };
    const Vec2 points[] = {{450, 500}, {550, 500}, {1300, 500}};
    for (const Step& step : steps) {
        const cocos2d::testing::Image shot = frame([&] {
            clip(
                [&] {
                    fill(Rect(step.x, 400, 100, 200), Color3B::WHITE);
                    fill(Rect(step.x + 100, 400, 100, 200), Color3B::WHITE, step.rightHalfOpacity);
                },
                [&] { redEverywhere(); }, 0.5f);
        });
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(near(shot.colorAt(points[i]), step.shown[i] ? Color3B::RED : Color3B::BLUE))
                << step.name << ", point " << i;
        }
    }
}

TEST_P(StencilClipperTest, AStencilTextureFreedAndReplacedGetsItsOwnMask) {
    // Two pictures of one size drawn over one box: the left half opaque, then
    // the right half. The first is freed before the second is loaded, so
    // the second's texture may well take the first's address; the mask kept
    // from the first must not serve it.
    folder.writeAlphaBands("left.png", {255, 0}, 100, 100, Color3B::GREEN);
    folder.writeAlphaBands("right.png", {0, 255}, 100, 100, Color3B::GREEN);
    struct Step {
        const char* picture;
        bool leftShown;
    };
    const Step steps[] = {{"left.png", true}, {"right.png", false}, {"left.png", true}};
    for (const Step& step : steps) {
        const cocos2d::testing::Image shot = frame([&] {
            clip(
                [&] {
                    renderer->drawTexture(texture(step.picture), Rect(600, 400, 200, 100), false, Color3B::WHITE, 1.0f);
                },
                [&] { redEverywhere(); }, 0.5f);
        });
        // Only the cache held it: the texture and its pixels go now.
        TextureCache::getInstance().removeUnusedTextures();
        EXPECT_TRUE(near(shot.colorAt(Vec2(650, 450)), step.leftShown ? Color3B::RED : Color3B::BLUE)) << step.picture;
        EXPECT_TRUE(near(shot.colorAt(Vec2(750, 450)), step.leftShown ? Color3B::BLUE : Color3B::RED)) << step.picture;
    }
}

TEST_P(StencilClipperTest, ANewTextureAtAFreedOnesAddressGetsItsOwnMask) {
    // The same as above, made certain: one SDL texture given the other
    // picture's pixels stands for a new texture that took the freed one's
    // address; only its id says it is another.
    SDL_Texture* picture =
        SDL_CreateTexture(renderer->sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 100, 50);
    ASSERT_NE(picture, nullptr);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    struct Step {
        std::uint64_t id;
        bool leftShown;
    };
    const Step steps[] = {{1001, true}, {1002, false}};
    for (const Step& step : steps) {
        std::vector<std::uint8_t> pixels(100 * 50 * 4, 255);
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 100; ++x) pixels[(y * 100 + x) * 4 + 3] = (x < 50) == step.leftShown ? 255 : 0;
        }
        SDL_UpdateTexture(picture, nullptr, pixels.data(), 100 * 4);
        const cocos2d::testing::Image shot = frame([&] {
            // Design 600..800 × 400..500 in the 960 × 540 window.
            const StencilClipper::Draw draw{
                picture,        step.id, SDL_FRect{300, 290, 100, 50}, SDL_FLIP_NONE,
                Color3B::WHITE, 255,     SDL_BLENDMODE_BLEND,          SDL_ScaleModeNearest};
            clip([&] { renderer->clipper().record(draw); }, [&] { redEverywhere(); }, 0.5f);
        });
        EXPECT_TRUE(near(shot.colorAt(Vec2(650, 450)), step.leftShown ? Color3B::RED : Color3B::BLUE)) << step.id;
        EXPECT_TRUE(near(shot.colorAt(Vec2(750, 450)), step.leftShown ? Color3B::BLUE : Color3B::RED)) << step.id;
    }
    SDL_DestroyTexture(picture);
}

TEST_P(StencilClipperTest, ContentNeverReachesTheBars) {
    ASSERT_NO_FATAL_FAILURE(open(Size(1000, 1000))); // design area at y 218..781, bars above and below
    struct Case {
        const char* name;
        Rect stencil;
        bool inverted;
        Vec2 shown;
        Vec2 hidden;
    };
    const Case cases[] = {
        {"stencil over the edge", Rect(-200, -200, 600, 600), false, Vec2(100, 100), Vec2(1000, 100)},
        {"inverted", Rect(800, 400, 200, 200), true, Vec2(100, 100), Vec2(900, 500)},
        {"inverted, empty", Rect(), true, Vec2(100, 100), Vec2(-1, -1)},
    };
    for (const Case& c : cases) {
        const cocos2d::testing::Image shot = frame([&] {
            clip(
                [&] {
                    if (c.stencil.size.width > 0.0f) fill(c.stencil, Color3B::WHITE);
                },
                [&] { redEverywhere(); }, 0.0f, c.inverted);
        });
        EXPECT_TRUE(near(shot.colorAt(c.shown), Color3B::RED)) << c.name;
        if (c.hidden.x >= 0.0f) {
            EXPECT_TRUE(near(shot.colorAt(c.hidden), Color3B::BLUE)) << c.name;
        }
        for (int x : {10, 100, 500, 990}) {
            EXPECT_TRUE(near(pixel(shot, x, 100), Color3B::BLACK)) << c.name << ", top bar at " << x;
            EXPECT_TRUE(near(pixel(shot, x, 900), Color3B::BLACK)) << c.name << ", bottom bar at " << x;
        }
    }
}

TEST_P(StencilClipperTest, EmptyStencilHidesAllUnlessInverted) {
    for (bool inverted : {false, true}) {
        const cocos2d::testing::Image shot = frame([&] {
            clip([&] { fill(Rect(400, 400, 200, 200), Color3B::WHITE, 0.0f); }, [&] { redEverywhere(); }, 0.0f,
                 inverted);
        });
        const Color3B expected = inverted ? Color3B::RED : Color3B::BLUE;
        EXPECT_TRUE(near(shot.colorAt(Vec2(500, 500)), expected)) << inverted;
        EXPECT_TRUE(near(shot.colorAt(Vec2(1500, 900)), expected)) << inverted;
    }
}

// What the frame counters see of a clip: the cut path sends one batch per
// run of one texture; a layer sends its content's draws plus its composite
// (mask and content on the GPU, one upload on the CPU). A mask of too many
// rectangles goes through a layer even where cutting is on.
TEST_P(StencilClipperTest, CountsTheSubmissionsOfThePathTaken) {
    const Path& path = GetParam();
    const int composite = path.compositing == Compositing::GPU ? 2 : 1;
    struct Case {
        const char* name;
        bool checkered;
        int cutDraws;
        int cutSwitches;
    };
    const Case cases[] = {{"rectangle", false, 2, 2}, {"checker", true, 0, 0}};
    for (const Case& c : cases) {
        // Two frames: a mask built and one kept count alike.
        for (int round = 0; round < 2; ++round) {
            frame([&] {
                clip(
                    [&] {
                        if (c.checkered) {
                            renderer->drawTexture(texture("checker.png"), Rect(400, 200, 400, 400), false,
                                                  Color3B::WHITE, 1.0f);
                        } else {
                            fill(Rect(400, 200, 400, 400), Color3B::WHITE);
                        }
                    },
                    [&] {
                        for (int i = 0; i < 3; ++i) fill(Rect(400.0f + 100.0f * i, 200, 100, 400));
                        for (int i = 0; i < 2; ++i) {
                            renderer->drawTexture(texture("white.png"), Rect(400.0f + 200.0f * i, 300, 200, 200), false,
                                                  Color3B::GREEN, 1.0f);
                        }
                    });
            });
            const SdlRenderer::FrameStats stats = renderer->lastFrameStats();
            const bool cut = path.cutting && !c.checkered;
            // The background fill first, never a switch.
            EXPECT_EQ(stats.drawCalls, 1 + (cut ? c.cutDraws : 5 + composite)) << c.name << ", round " << round;
            EXPECT_EQ(stats.textureSwitches, cut ? c.cutSwitches : 1 + composite) << c.name << ", round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, StencilClipperTest, ::testing::ValuesIn(PATHS),
                         [](const ::testing::TestParamInfo<Path>& info) { return std::string(info.param.name); });

TEST(StencilClipperCapabilityTest, SoftwareRendererCannotMaskOnTheGpu) {
    const char* forced = std::getenv("SDL_RENDER_DRIVER");
    if (forced != nullptr && std::string(forced) != "software") GTEST_SKIP() << "renderer forced to " << forced;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    cocos2d::testing::Headless harness;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    auto& renderer = static_cast<SdlRenderer&>(EngineAccess::getRenderer(*Director::getInstance()->getOpenGLView()));
    EXPECT_EQ(renderer.clipper().compositing(), Compositing::CPU);
    EXPECT_FALSE(renderer.clipper().setCompositing(Compositing::GPU));
    EXPECT_EQ(renderer.clipper().compositing(), Compositing::CPU);
    EXPECT_TRUE(renderer.clipper().setCompositing(Compositing::CPU));
}

} // namespace
