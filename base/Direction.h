#pragma once

// The direction codes of the play layer's walking state, the player's
// standing image and an umbrella person's heading and movement. Plain ints,
// as those fields are.
struct Direction {
    static constexpr int NONE = 0; // standing, or paused
    static constexpr int RIGHT = 1;
    static constexpr int LEFT = 2;
};
