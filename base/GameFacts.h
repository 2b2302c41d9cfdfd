#pragma once
// The game's shared tuning facts, each written once: the game, the stage tool
// and the tests read them here. Plain values without engine types, so the
// resource check, which builds on its own, reads them too.

// Dryness every stage starts with: the frames of rain the player can take.
constexpr int STARTING_DRYNESS = 200;

// The white fades between screens, seconds: title to stage select, stage
// select to play, and back to the title by key take the short one; result to
// title the long one.
constexpr float INTO_NEXT_SCREEN_FADE = 2.0f;
constexpr float BACK_TO_TITLE_FADE = 4.0f;

// Stages 0 to 29 come from the data files; the last, 30, is the random one.
// The stage select shows one board per stage.
constexpr int STAGE_COUNT = 31;
constexpr int RANDOM_STAGE = STAGE_COUNT - 1;

// The street passers-by walk on, as a fraction of the screen height.
constexpr float STREET_HEIGHT = 0.35f;

// The font of every text on screen (a resource path).
constexpr const char* FONT_FILE = "fonts/851H-kktt.ttf";

// The font of English texts (a resource path): a proportional Latin face of
// the same rounded style, where FONT_FILE's Latin letters are monospaced.
constexpr const char* LATIN_FONT_FILE = "fonts/Quicksand-Bold.ttf";
