// Renders a fixed set of frames of the game, the same in every run, for
// comparing the look of two builds (bench/look/compare.sh): the title, the
// stage select with its masked preview, play at several moments and the
// result, each at 1920 × 1080 and 1280 × 720, into
// OUT/<width>x<height>/<name>.png.
//
// The whole cycle runs headless on the shipped resources with every random
// draw seeded, one frame of 1/60 s per step; only the frames kept are drawn
// (the rest step the game without drawing), so a run takes seconds. Which
// frames are kept depends only on the play logic, never on the drawing, so
// two builds that draw differently keep the same moments.
//
// Usage: look_frames OUT
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "characters/Player.h"
#include "characters/Umbrella.h"
#include "characters/UmbrellaCreator.h"
#include "cocos2d/testing/Headless.h"
#include "frontend/TitleScene.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "tests/support/FullCycle.h"
#include "tests/support/GameQueries.h"
#include "tests/support/SeedControl.h"

using namespace cocos2d;

namespace {

constexpr std::uint32_t FIRST_SEED = 20261213;
constexpr int FRAME_SIZES[][2] = {{1920, 1080}, {1280, 720}};
constexpr float NEAR_PERSON = 160.0f; // design points between the player and a passer-by

class Shots {
public:
    Shots(testing::Headless& headless, std::string folder)
        : headless_(headless),
          game_(headless),
          folder_(std::move(folder)) {
        headless_.setDrawing(false);
    }

    bool title() {
        step(90); // the title's figure has walked in, the prompt shows
        return shoot("title");
    }

    bool select() {
        if (!game_.toSelect()) return fail();
        step(60); // the wheel at rest, the preview of its board built
        return shoot("select");
    }

    bool play() {
        if (!game_.toPlay(0)) return fail();
        auto* scene = testsupport::running<GameScene>();
        if (scene == nullptr) return fail("no play scene");
        layer_ = scene->gameLayer;
        step(30);
        if (!shoot("play-standing")) return false;

        // Right until the player has walked a while in the rain.
        headless_.touchBegan(testsupport::RIGHT_HALF);
        int walked = 0;
        while (!(walked >= 12 && !layer_->isSheltered()) && within(walked, 600, "the rain")) {
            step(1);
            ++walked;
        }
        if (!shoot("play-walking-in-rain")) return false;
        // On under the next eave, then stand there.
        int sheltered = 0;
        for (int frames = 0; sheltered < 8 && within(frames, 600, "an eave"); ++frames) {
            step(1);
            sheltered = layer_->isSheltered() ? sheltered + 1 : 0;
        }
        headless_.touchEnded(testsupport::RIGHT_HALF);
        step(20);
        if (!shoot("play-under-eave")) return false;
        // Standing still until a passer-by comes close.
        for (int frames = 0; nearestPerson() > NEAR_PERSON && within(frames, 1800, "a passer-by"); ++frames) step(1);
        return shoot("play-passers-by");
    }

    bool result() {
        if (!game_.toResult(testsupport::PlayStyle{})) return fail();
        step(330); // every line of the result shown
        return shoot("result");
    }

    int kept = 0;

private:
    void step(int frames) { game_.step(frames); }

    bool shoot(const char* name) {
        headless_.setDrawing(true);
        step(1);
        headless_.setDrawing(false);
        const std::string path = folder_ + "/" + name + ".png";
        if (!headless_.capture().savePng(path)) return fail("cannot write " + path);
        std::printf("  %s at frame %ld\n", path.c_str(), game_.frames);
        ++kept;
        return true;
    }

    // False once `frames` reach `budget`, saying that the moment sought
    // (the player in or near `what`) did not come: the frame is kept anyway,
    // the same in every build.
    static bool within(int frames, int budget, const char* what) {
        if (frames < budget) return true;
        std::fprintf(stderr, "look_frames: not near %s within %d frames; keeping the frame anyway\n", what, budget);
        return false;
    }

    float nearestPerson() const {
        float nearest = 1e9f;
        const float x = layer_->player->getPositionX();
        for (Umbrella* person : layer_->umbrellaCreator->umbrellas) {
            if (!person->isActive || !person->isVisible()) continue;
            nearest = std::min(nearest, std::fabs(person->getPositionX() - x));
        }
        return nearest;
    }

    bool fail(const std::string& why = "") {
        std::fprintf(stderr, "look_frames: %s\n", why.empty() ? game_.failure.c_str() : why.c_str());
        return false;
    }

    testing::Headless& headless_;
    testsupport::FullCycle game_;
    std::string folder_;
    GameLayer* layer_ = nullptr; // weak: owned by the running play scene
};

bool renderAt(int width, int height, const std::string& out) {
    const std::string folder = out + "/" + std::to_string(width) + "x" + std::to_string(height);
    std::filesystem::create_directories(folder);
    testsupport::SeedControl seeds(FIRST_SEED, testsupport::SeedControl::Then::Count);
    testing::Headless headless(Size(static_cast<float>(width), static_cast<float>(height)));
    headless.runWithScene(TitleScene::create());
    Shots shots(headless, folder);
    return shots.title() && shots.select() && shots.play() && shots.result();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: look_frames OUT\n");
        return 2;
    }
    std::FILE* logFile = std::fopen("/dev/null", "w");
    setLogSink([logFile](const std::string& line) { std::fprintf(logFile, "%s\n", line.c_str()); });
    bool done = true;
    for (const auto& size : FRAME_SIZES) done = done && renderAt(size[0], size[1], argv[1]);
    setLogSink(nullptr);
    std::fclose(logFile);
    return done ? 0 : 1;
}
