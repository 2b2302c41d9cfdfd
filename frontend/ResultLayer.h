#pragma once
#include <string>
#include <vector>

#include "base/Common.h"
#include "base/KeyListener.h"
#include "frontend/KeyPrompt.h"

// Reveals four lines of text one after another — the clear texts with the
// score, or the miss texts for a score of 0 — framed by small umbrellas that
// fade in round the screen's edges. Once all four lines show, a tap (or
// Return, Space, the controller's A) fades back to a new title in 4 s;
// Escape or B then take the 2-second way back. Counts in seconds of frame
// time.
//
// With a kept record, one more line under the four shows with the last: the
// stage's best so far, or that this play beat it.

// What the kept record adds under the designed lines.
struct ResultBest {
    enum class Kind {
        NONE,        // nothing kept, or a miss on a stage never cleared
        BEST_SO_FAR, // `score` is the best from before, not beaten
        NEW_BEST,    // this play's score is the stage's best now
    };
    Kind kind = Kind::NONE;
    int score = 0;
};

class ResultLayer : public cocos2d::Layer {
public:
    // The line's texts (printf templates of the score), shown through the
    // catalogue; in English "Best so far: %d" and "New best!! %d".
    static const char* const BEST_SO_FAR_TEXT;
    static const char* const NEW_BEST_TEXT;

    CC_CREATABLE;
    static ResultLayer* create(int score, ResultBest best = ResultBest());
    bool init(int score, ResultBest best);
    // Shows at most one line per frame, on schedule; then allows leaving.
    void update(float dt) override;
    // Leaves when allowed; every touch is claimed.
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void createClearLabels();
    void createMissLabels();
    // Every line's template, clear, miss and the record's best line, in
    // Japanese: what a catalogue translates.
    static std::vector<std::string> texts();

    int score = 0;      // nonzero: cleared, shown by line 2
    int shownCount = 0; // lines visible so far; index of the next reveal time
    bool canLeave = false;
    float elapsed = 0; // seconds since the layer started updating
    // Seconds at which lines 0 to 3 show; the 0 ends the list.
    float revealTimes[5] = {1.0f, 2.0f, 3.0f, 5.0f, 0.0f};
    cocos2d::Vector<cocos2d::Label*> resultLabels; // line 0 first
    cocos2d::Vector<cocos2d::Sprite*> decorations; // the umbrella frame; drawn beneath the text
    cocos2d::Label* bestLabel = nullptr;           // weak: the record's line, or none
    KeyPrompt* keyPrompt = nullptr;                // weak: once leaving is allowed, for keys and pads

    ~ResultLayer() override = default;

protected:
    ResultLayer() = default;

private:
    struct Line {
        const char*
            text;       // printf template in Japanese, shown through Language::translate; only the score line converts
        float fontSize; // design points
        int spacing;    // design points per line index
    };
    static const Line CLEAR[4];
    static const Line MISS[4];
    void createLabels(const Line (&lines)[4]);
    void onKeyPressed(KeyListener::Key key);
    // Takes `way` back to the title when leaving is allowed, once.
    void leave(void (*way)());
    void createDecorations();
    void createBestLabel(ResultBest best);
};
