#include "gameplay/PauseOverlay.h"

#include "base/GameFacts.h"
#include "base/Language.h"
#include "base/TouchListener.h"

namespace {

// The street under a clear veil, and a chalkboard panel in the stage
// select's colours above the player's head and below the dryness gauge: the
// player (about y 190..460 at any x) and the gauge (y 950 and up) stay
// uncovered.
constexpr cocos2d::GLubyte DIMMING = 190;                           // of 255
const cocos2d::Size PANEL_SIZE(1240.0f, 380.0f);                    // design points, the frame's outside
const cocos2d::Vec2 PANEL_CENTER(SCREEN_SIZE.width / 2.0f, 735.0f); // design points
constexpr float FRAME_WIDTH = 22.0f;                                // design points
const cocos2d::Color3B FRAME_COLOR(112, 78, 50);                    // the chalkboard's wood
const cocos2d::Color3B BOARD_COLOR(40, 70, 56);                     // the chalkboard's green
const cocos2d::Color3B CHALK_COLOR(244, 242, 230);
constexpr float UMBRELLA_SCALE = 0.45f;  // of the 200-point marker image, one each side of the heading
constexpr float UMBRELLA_INSET = 120.0f; // design points from the panel's side

constexpr float HEADING_SIZE = 110.0f; // design points
constexpr float HINT_SIZE = 46.0f;     // design points
constexpr float HEADING_Y = 835.0f;    // design points
constexpr float HINT_ENGLISH_Y = 690.0f;
constexpr float HINT_JAPANESE_Y = 615.0f;

void addRectangle(cocos2d::Node* parent, const cocos2d::Color3B& color, const cocos2d::Size& size) {
    cocos2d::LayerColor* rectangle = cocos2d::LayerColor::create(color, 255);
    rectangle->setContentSize(size);
    rectangle->setPosition(PANEL_CENTER.x - size.width / 2.0f, PANEL_CENTER.y - size.height / 2.0f);
    parent->addChild(rectangle);
}

void addLine(cocos2d::Layer* layer, const std::string& text, const char* font, float size, float y) {
    cocos2d::Label* label = cocos2d::Label::create(text, font, size, cocos2d::Size::ZERO, cocos2d::TextHAlignment::LEFT,
                                                   cocos2d::TextVAlignment::TOP);
    label->setTextColor(CHALK_COLOR);
    label->setPosition(SCREEN_SIZE.width / 2.0f, y);
    layer->addChild(label);
}

void addUmbrella(cocos2d::Layer* layer, float x) {
    cocos2d::Sprite* umbrella = cocos2d::Sprite::create("umbrella_0.png");
    if (umbrella == nullptr) return; // the engine has named the missing file
    umbrella->setScale(UMBRELLA_SCALE);
    umbrella->setPosition(x, HEADING_Y);
    layer->addChild(umbrella);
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
    addRectangle(this, FRAME_COLOR, PANEL_SIZE);
    addRectangle(this, BOARD_COLOR,
                 cocos2d::Size(PANEL_SIZE.width - 2 * FRAME_WIDTH, PANEL_SIZE.height - 2 * FRAME_WIDTH));
    addUmbrella(this, PANEL_CENTER.x - PANEL_SIZE.width / 2.0f + UMBRELLA_INSET);
    addUmbrella(this, PANEL_CENTER.x + PANEL_SIZE.width / 2.0f - UMBRELLA_INSET);
    addLine(this, Language::translate(HEADING), Language::font(), HEADING_SIZE, HEADING_Y);
    // In English the Japanese hint would say the English one again, so the
    // English one stands alone, in the middle of the two lines' place.
    const std::string hint = Language::translate(HINT_JAPANESE);
    if (hint == HINT_ENGLISH) {
        addLine(this, HINT_ENGLISH, LATIN_FONT_FILE, HINT_SIZE, (HINT_ENGLISH_Y + HINT_JAPANESE_Y) / 2.0f);
    } else {
        addLine(this, HINT_ENGLISH, LATIN_FONT_FILE, HINT_SIZE, HINT_ENGLISH_Y);
        addLine(this, hint, Language::font(), HINT_SIZE, HINT_JAPANESE_Y);
    }
    return true;
}

bool PauseOverlay::onTouchBegan(cocos2d::Touch* /*touch*/, cocos2d::Event* /*event*/) { return true; }
