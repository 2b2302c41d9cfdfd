#include "frontend/KeyPrompt.h"

#include "base/GameFacts.h"
#include "base/Language.h"

namespace {

constexpr float PROMPT_SIZE = 46.0f; // design points, as the pause panel's hints

} // namespace

const KeyPrompt::Texts KeyPrompt::TITLE = {"Return: スタート", "A: スタート"};
const KeyPrompt::Texts KeyPrompt::RESULT = {"Return: つぎへ", "A: つぎへ"};

std::vector<std::string> KeyPrompt::texts() { return {TITLE.keyboard, TITLE.pad, RESULT.keyboard, RESULT.pad}; }

KeyPrompt* KeyPrompt::create(const Texts& texts, const cocos2d::Vec2& position) {
    return cocos2d::createWithInit<KeyPrompt>(texts, position);
}

bool KeyPrompt::init(const Texts& texts, const cocos2d::Vec2& position) {
    if (!Node::init()) return false;
    texts_ = texts;
    position_ = position;
    showInLanguage();
    scheduleUpdate();
    return true;
}

void KeyPrompt::showInLanguage() {
    // A label keeps the font it was made with: a new one for the new font.
    if (label != nullptr) label->removeFromParent();
    // Looked up once here, not at every frame's update.
    keyboardText_ = Language::translate(texts_.keyboard);
    padText_ = Language::translate(texts_.pad);
    label = cocos2d::Label::create(keyboardText_, Language::font(), PROMPT_SIZE, cocos2d::Size::ZERO,
                                   cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::TOP);
    label->setPosition(position_);
    addChild(label);
    update(0.0f);
}

void KeyPrompt::update(float /*dt*/) {
    const cocos2d::InputKind last = cocos2d::Director::getInstance()->getEventDispatcher()->getLastInput();
    const bool keys = last == cocos2d::InputKind::KEYBOARD || last == cocos2d::InputKind::CONTROLLER;
    setVisible(allowed_ && keys);
    if (keys) label->setString(last == cocos2d::InputKind::KEYBOARD ? keyboardText_ : padText_);
}
