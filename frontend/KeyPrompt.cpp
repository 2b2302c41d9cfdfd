#include "frontend/KeyPrompt.h"

#include "base/GameFacts.h"

namespace {

constexpr float PROMPT_SIZE = 46.0f; // design points, as the pause panel's hints

} // namespace

const KeyPrompt::Texts KeyPrompt::TITLE = {"Return: スタート", "A: スタート"};
const KeyPrompt::Texts KeyPrompt::RESULT = {"Return: つぎへ", "A: つぎへ"};

KeyPrompt* KeyPrompt::create(const Texts& texts, const cocos2d::Vec2& position) {
    return cocos2d::createWithInit<KeyPrompt>(texts, position);
}

bool KeyPrompt::init(const Texts& texts, const cocos2d::Vec2& position) {
    if (!Node::init()) return false;
    texts_ = texts;
    label = cocos2d::Label::create(texts.keyboard, FONT_FILE, PROMPT_SIZE, cocos2d::Size::ZERO,
                                   cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::TOP);
    label->setPosition(position);
    addChild(label);
    update(0.0f);
    scheduleUpdate();
    return true;
}

void KeyPrompt::update(float /*dt*/) {
    const cocos2d::InputKind last = cocos2d::Director::getInstance()->getEventDispatcher()->getLastInput();
    const bool keys = last == cocos2d::InputKind::KEYBOARD || last == cocos2d::InputKind::CONTROLLER;
    setVisible(allowed_ && keys);
    if (keys) label->setString(last == cocos2d::InputKind::KEYBOARD ? texts_.keyboard : texts_.pad);
}
