#pragma once
#include "base/Common.h"

// The one place that changes screens. Each screen is one scene, built anew
// whenever it is entered; nothing but the arguments of the next scene's
// create passes from one screen to the next.
//
//   from           trigger                   to                       how
//   title          first tap                 stage select             fade, 2 s, white
//   stage select   short tap on a board      play: stage, 200 dryness fade, 2 s, white
//   play           goal / ran dry            result: score, best      at once
//   result         tap after the last line   a new title              fade, 4 s, white
//   select, pause, Escape (or B) key          a new title              fade, 2 s, white
//   result
//
// Every function builds the next scene at once, in the caller's frame, and
// asks the director to replace the running scene, which happens in the
// scene-change step of the next frame. A new way between screens is one more
// function here and one more row above. The first title is run by
// AppDelegate at start-up.
class SceneFlow {
public:
    static void titleToStageSelect();
    // `stage`: the board under the marker, 0 to 30 (30 the random one).
    static void stageSelectToPlay(int stage);
    // `score`: the dryness left at the goal, 0 for a stage that ran dry.
    // The try goes into the kept record (RecordFile), and the result shows
    // the stage's best from before or the new one.
    static void playToResult(int stage, int score);
    static void resultToTitle();
    // The way out by key: from the stage select, a paused play or the result.
    static void backToTitle();

    SceneFlow() = delete;
};
