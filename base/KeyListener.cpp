/*
 * Turns raw keyboard key codes and controller buttons into the screens' Key names and forwards
 * them to a layer's handlers; codes with no name are dropped. Keyboard and controller events both
 * go through pass, so both sources reach the same pressed and released handlers. M is caught
 * before any naming and flips the mute instead.
 */
#include "base/KeyListener.h"

#include <optional>

#include "base/RecordFile.h"

namespace {

using KeyCode = cocos2d::EventKeyboard::KeyCode;
using Button = cocos2d::Controller::Key;
using Key = KeyListener::Key;

std::optional<Key> nameOf(KeyCode code) {
    switch (code) {
    case KeyCode::KEY_LEFT_ARROW:
    case KeyCode::KEY_A:
        return Key::LEFT;
    case KeyCode::KEY_RIGHT_ARROW:
    case KeyCode::KEY_D:
        return Key::RIGHT;
    case KeyCode::KEY_ENTER:
        return Key::ENTER;
    case KeyCode::KEY_SPACE:
        return Key::SPACE;
    case KeyCode::KEY_ESCAPE:
        return Key::ESCAPE;
    case KeyCode::KEY_P:
        return Key::P;
    case KeyCode::KEY_L:
        return Key::L;
    default:
        return std::nullopt;
    }
}

std::optional<Key> nameOf(Button button) {
    switch (button) {
    case Button::BUTTON_DPAD_LEFT:
    case Button::LEFT_STICK_LEFT:
        return Key::LEFT;
    case Button::BUTTON_DPAD_RIGHT:
    case Button::LEFT_STICK_RIGHT:
        return Key::RIGHT;
    case Button::BUTTON_A:
        return Key::PAD_A;
    case Button::BUTTON_B:
        return Key::PAD_B;
    case Button::BUTTON_START:
        return Key::PAD_START;
    default:
        return std::nullopt;
    }
}

// One template serves both listener kinds; overload resolution on Code picks the keyboard or the
// controller nameOf.
template <class Code>
void pass(const KeyListener::Handler& handler, Code code) {
    // An empty handler, such as released left at its default, makes the event do nothing.
    if (!handler) return;
    if (const std::optional<Key> key = nameOf(code)) handler(*key);
}

} // namespace

void KeyListener::attachTo(cocos2d::Node* layer, const Handler& pressed, const Handler& released) {
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    // The handlers are copied into the lambdas, so they outlive attachTo's arguments.
    keyboard->onKeyPressed = [pressed](KeyCode code, cocos2d::Event* event) {
        if (code == KeyCode::KEY_M) {
            // Once per press, however many layers listen.
            event->stopPropagation();
            toggleMute();
            return;
        }
        pass(pressed, code);
    };
    // M is handled only on press; its release reaches pass and is dropped, as nameOf has no name
    // for it.
    keyboard->onKeyReleased = [released](KeyCode code, cocos2d::Event* /*event*/) { pass(released, code); };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, layer);

    auto* controller = cocos2d::EventListenerController::create();
    controller->onKeyDown = [pressed](cocos2d::Controller* /*pad*/, Button button, cocos2d::Event* /*event*/) {
        pass(pressed, button);
    };
    controller->onKeyUp = [released](cocos2d::Controller* /*pad*/, Button button, cocos2d::Event* /*event*/) {
        pass(released, button);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(controller, layer);
}

void KeyListener::toggleMute() {
    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    audio->setMuted(!audio->isMuted());
    // The stored flag is read back from the engine after the flip, so it matches what is heard.
    RecordFile::current().setSetting(PlayerRecord::MUTE, audio->isMuted() ? "1" : "0");
}
