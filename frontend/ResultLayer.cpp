#include "frontend/ResultLayer.h"

#include <string>

#include "base/GameFacts.h"
#include "base/Language.h"
#include "base/SceneFlow.h"
#include "base/TouchListener.h"

namespace {

// The umbrella frame: 100 small umbrellas round a rectangle inset from the
// screen's edges, every other one a little further in, fading in one after
// another so that the frame closes while the lines appear. The text stays
// well inside it.
constexpr int DECORATION_COUNT = 100;
constexpr float DECORATION_SCALE = 0.25f;  // of the 200-point marker image
constexpr float FRAME_INSET = 60.0f;       // design points from the screen edge
constexpr float FRAME_STAGGER = 30.0f;     // design points further in, every other one
constexpr float DECORATION_DELAY = 0.04f;  // seconds between neighbours
constexpr float DECORATION_FADE_IN = 1.0f; // seconds

// The point at `t` (0..1) along the frame rectangle, clockwise from its
// top-left corner, `inset` points inside the screen.
cocos2d::Vec2 pointOnFrame(float t, float inset) {
    const float width = SCREEN_SIZE.width - 2 * inset;
    const float height = SCREEN_SIZE.height - 2 * inset;
    float along = t * 2 * (width + height);
    const float left = inset;
    const float right = SCREEN_SIZE.width - inset;
    const float bottom = inset;
    const float top = SCREEN_SIZE.height - inset;
    if (along < width) return {left + along, top};
    along -= width;
    if (along < height) return {right, top - along};
    along -= height;
    if (along < width) return {right - along, bottom};
    along -= width;
    return {left, bottom + along};
}

// The record's line: small, below the last line and inside the frame.
constexpr float BEST_SIZE = 64.0f;                            // design points
constexpr float BEST_Y = SCREEN_SIZE.height * 0.75f - 640.0f; // design points
// The key prompt: bottom right inside the umbrella frame, clear of the lines.
const cocos2d::Vec2 KEY_PROMPT_POINT(1580.0f, 170.0f); // design points

} // namespace

const char* const ResultLayer::BEST_SO_FAR_TEXT = "いままでのベスト %d";
const char* const ResultLayer::NEW_BEST_TEXT = "ベストこうしん!! %d";

ResultLayer* ResultLayer::create(int score, ResultBest best) {
    return cocos2d::createWithInit<ResultLayer>(score, best);
}

bool ResultLayer::init(int score, ResultBest best) {
    if (!Layer::init()) return false;
    shownCount = 0;
    canLeave = false;
    elapsed = 0.0f;
    this->score = score;

    TouchListener::attachTo(this);
    KeyListener::attachTo(this, [this](KeyListener::Key key) { onKeyPressed(key); });

    createDecorations();
    if (score != 0) {
        createClearLabels();
    } else {
        createMissLabels();
    }
    createBestLabel(best);
    keyPrompt = KeyPrompt::create(KeyPrompt::RESULT, KEY_PROMPT_POINT);
    keyPrompt->setAllowed(false);
    addChild(keyPrompt);
    scheduleUpdate();
    return true;
}

void ResultLayer::createDecorations() {
    // Ten rounds of ten: the round picks the tenth of the frame, the place
    // the spot within it.
    for (int round = 0; round < 10; ++round) {
        for (int place = 0; place < 10; ++place) {
            const int index = round * 10 + place;
            const float t = static_cast<float>(index) / static_cast<float>(DECORATION_COUNT);
            const float inset = FRAME_INSET + (index % 2 == 1 ? FRAME_STAGGER : 0.0f);
            cocos2d::Sprite* umbrella = cocos2d::Sprite::create("umbrella_0.png");
            umbrella->setScale(DECORATION_SCALE);
            umbrella->setPosition(pointOnFrame(t, inset));
            // Invisible until its turn, then fades in.
            umbrella->setOpacity(0);
            umbrella->runAction(
                cocos2d::Sequence::create(cocos2d::FadeTo::create(DECORATION_DELAY * static_cast<float>(index), 0),
                                          cocos2d::FadeIn::create(DECORATION_FADE_IN), nullptr));
            addChild(umbrella);
            decorations.pushBack(umbrella);
        }
    }
}

const ResultLayer::Line ResultLayer::CLEAR[4] = {
    {"!!クリア!!", 100, 100},
    {"あまりぬれなかった！", 100, 100},
    {"スコアは%d", 100, 100},
    {"ヤッタネ!!", 200, 150},
};

const ResultLayer::Line ResultLayer::MISS[4] = {
    {"!!ミス!!", 100, 100},
    {"ぬれすぎた!!", 100, 100},
    {"いったん帰ってまた今度いこう", 100, 100},
    {"アイアイガサって大変...", 80, 150},
};

void ResultLayer::createClearLabels() { createLabels(CLEAR); }

void ResultLayer::createMissLabels() { createLabels(MISS); }

std::vector<std::string> ResultLayer::texts() {
    std::vector<std::string> all;
    for (const Line& line : CLEAR) all.emplace_back(line.text);
    for (const Line& line : MISS) all.emplace_back(line.text);
    all.emplace_back(BEST_SO_FAR_TEXT);
    all.emplace_back(NEW_BEST_TEXT);
    return all;
}

void ResultLayer::createLabels(const Line (&lines)[4]) {
    for (int k = 0; k < 4; ++k) {
        const Line& line = lines[k];
        // The catalogue keeps only translations with the template's own directives.
        const std::string shown = Language::translate(line.text);
        const std::string text = cocos2d::__String::createWithFormat(shown.c_str(), score)->getCString();
        cocos2d::Label* label = cocos2d::Label::create(text, Language::font(), line.fontSize, cocos2d::Size::ZERO,
                                                       cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::TOP);
        // Line 3 stands lower than the regular step would put it: 810 - 3 × 150.
        label->setPosition(SCREEN_SIZE.width * 0.5f, SCREEN_SIZE.height * 0.75f - static_cast<float>(k * line.spacing));
        label->setVisible(false);
        addChild(label);
        resultLabels.pushBack(label);
    }
}

void ResultLayer::createBestLabel(ResultBest best) {
    if (best.kind == ResultBest::Kind::NONE) return;
    const char* format = best.kind == ResultBest::Kind::NEW_BEST ? NEW_BEST_TEXT : BEST_SO_FAR_TEXT;
    const std::string text =
        cocos2d::__String::createWithFormat(Language::translate(format).c_str(), best.score)->getCString();
    bestLabel = cocos2d::Label::create(text, Language::font(), BEST_SIZE, cocos2d::Size::ZERO,
                                       cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::TOP);
    bestLabel->setPosition(SCREEN_SIZE.width * 0.5f, BEST_Y);
    bestLabel->setVisible(false);
    addChild(bestLabel);
}

void ResultLayer::update(float dt) {
    elapsed += dt;
    const float t = revealTimes[shownCount];
    if (t == 0.0f) {
        if (!canLeave) canLeave = true;
        keyPrompt->setAllowed(canLeave);
    } else if (elapsed >= t) {
        // One line per frame, however long the frame was.
        resultLabels.at(static_cast<std::size_t>(shownCount))->setVisible(true);
        ++shownCount;
        if (bestLabel != nullptr && revealTimes[shownCount] == 0.0f) bestLabel->setVisible(true);
    }
}

bool ResultLayer::onTouchBegan(cocos2d::Touch* /*touch*/, cocos2d::Event* /*event*/) {
    leave(SceneFlow::resultToTitle);
    return true;
}

void ResultLayer::onKeyPressed(KeyListener::Key key) {
    switch (key) {
    case KeyListener::Key::ENTER:
    case KeyListener::Key::SPACE:
    case KeyListener::Key::PAD_A:
        leave(SceneFlow::resultToTitle);
        break;
    case KeyListener::Key::ESCAPE:
    case KeyListener::Key::PAD_B:
        leave(SceneFlow::backToTitle);
        break;
    default:
        break;
    }
}

void ResultLayer::leave(void (*way)()) {
    if (!canLeave) return;
    way();
    canLeave = false;
    keyPrompt->setAllowed(false);
}

void ResultLayer::onTouchMoved(cocos2d::Touch* /*touch*/, cocos2d::Event* /*event*/) {}

void ResultLayer::onTouchEnded(cocos2d::Touch* /*touch*/, cocos2d::Event* /*event*/) {}
