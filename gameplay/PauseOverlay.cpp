#include "gameplay/PauseOverlay.h"

#include "base/GameFacts.h"
#include "base/Language.h"
#include "base/TouchListener.h"

namespace {

constexpr cocos2d::GLubyte DIMMING = 150; // of 255: the paused picture stays readable beneath
constexpr float HEADING_SIZE = 120.0f;    // design points
constexpr float HINT_SIZE = 56.0f;        // design points

void addLine(cocos2d::Layer* layer, const std::string& text, const char* font, float size, float y) {
    cocos2d::Label* label = cocos2d::Label::create(text, font, size, cocos2d::Size::ZERO, cocos2d::TextHAlignment::LEFT,
                                                   cocos2d::TextVAlignment::TOP);
    label->setPosition(SCREEN_SIZE.width / 2.0f, y);
    layer->addChild(label);
}

} // namespace

// The English line is set in the Latin font, which has the middle dot; the
// Japanese font has only the Japanese one (U+30FB).
const char* const PauseOverlay::HEADING = "ポーズ PAUSE";
const char* const PauseOverlay::HINT_ENGLISH = "Return: continue · Escape: back to the title";
const char* const PauseOverlay::HINT_JAPANESE = "Return: つづける ・ Escape: タイトルへ";

bool PauseOverlay::init() {
    if (!Layer::init()) return false;
    TouchListener::attachTo(this);
    addChild(cocos2d::LayerColor::create(cocos2d::Color3B::BLACK, DIMMING));
    addLine(this, Language::translate(HEADING), Language::font(), HEADING_SIZE, SCREEN_SIZE.height * 0.62f);
    addLine(this, HINT_ENGLISH, LATIN_FONT_FILE, HINT_SIZE, SCREEN_SIZE.height * 0.45f);
    // In English the Japanese hint would say the English one again.
    const std::string hint = Language::translate(HINT_JAPANESE);
    if (hint != HINT_ENGLISH) addLine(this, hint, Language::font(), HINT_SIZE, SCREEN_SIZE.height * 0.36f);
    return true;
}

bool PauseOverlay::onTouchBegan(cocos2d::Touch* /*touch*/, cocos2d::Event* /*event*/) { return true; }
