#pragma once
#include <string>

#include "cocos2d/testing/Headless.h"

// The whole street of one stage as play draws it — background, buildings,
// floor — through the engine's renderer, one screen width at a time, joined
// into one picture of (street length × scale) by (1080 × scale) pixels.
// The overlay marks where the rain falls along the street:
//   - shelter spans (under eaves): a blue band on the floor;
//   - exposed stretches: a red band on the floor;
//   - shop doors: yellow posts; the goal door: a green post, taller;
//   - the player's start: a white post;
//   - the edges between columns (every 800 points): black ticks across the band.
class StreetPicture {
public:
    static constexpr float DEFAULT_SCALE = 0.25f;
    // Pictures larger than this are refused rather than filling the memory
    // (a street of thousands of columns): pixels.
    static constexpr long long MAX_PIXELS = 1LL << 26;

    // Band and posts, in design points (y up) and colours (RGB).
    static constexpr float BAND_TOP = 120.0f;
    static constexpr float POST_WIDTH = 16.0f;
    static constexpr float DOOR_POST_TOP = 432.0f;
    static constexpr float GOAL_POST_TOP = 800.0f;
    static constexpr float START_POST_TOP = 600.0f;
    static constexpr float EDGE_WIDTH = 4.0f;

    // Builds the picture of `stage` with the resource folder in use; an
    // empty image when the engine cannot open its view, the street is empty
    // or the picture would be larger than MAX_PIXELS.
    static cocos2d::testing::Image draw(int stage, float scale, bool overlay);
};
