#include "gameplay/PauseOverlay.h"

#include "base/GameFacts.h"
#include "base/TouchListener.h"

namespace {

constexpr cocos2d::GLubyte DIMMING = 150; // of 255: the paused picture stays readable beneath
constexpr float HEADING_SIZE = 120.0f;    // design points
constexpr float HINT_SIZE = 56.0f;        // design points

void addLine(cocos2d::Layer* layer, const char* text, float size, float y) {
    cocos2d::Label* label = cocos2d::Label::create(text, FONT_FILE, size, cocos2d::Size::ZERO,
                                                   cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::TOP);
    label->setPosition(SCREEN_SIZE.width / 2.0f, y);
    layer->addChild(label);
}

} // namespace

// The font has no U+00B7 middle dot; the Japanese one (U+30FB) separates both lines.
const char* const PauseOverlay::HEADING = "ポーズ PAUSE";
const char* const PauseOverlay::HINT_ENGLISH = "Return: continue ・ Escape: back to the title";
const char* const PauseOverlay::HINT_JAPANESE = "Return: つづける ・ Escape: タイトルへ";

bool PauseOverlay::init() {
    if (!Layer::init()) return false;
    TouchListener::attachTo(this);
    addChild(cocos2d::LayerColor::create(cocos2d::Color3B::BLACK, DIMMING));
    addLine(this, HEADING, HEADING_SIZE, SCREEN_SIZE.height * 0.62f);
    addLine(this, HINT_ENGLISH, HINT_SIZE, SCREEN_SIZE.height * 0.45f);
    addLine(this, HINT_JAPANESE, HINT_SIZE, SCREEN_SIZE.height * 0.36f);
    return true;
}

bool PauseOverlay::onTouchBegan(cocos2d::Touch* /*touch*/, cocos2d::Event* /*event*/) { return true; }
