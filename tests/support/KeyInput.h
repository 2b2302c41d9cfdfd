#pragma once
// One key or controller input a screen answers to, pushed through the
// window's own event queue by the headless harness: a key, a controller
// button, or the left stick pushed all the way to one side. Each arrives
// with the harness's next step.
#include <ostream>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"

namespace testsupport {

struct KeyInput {
    enum class Kind { KEY, BUTTON, STICK };
    std::string name;
    Kind kind = Kind::KEY;
    cocos2d::EventKeyboard::KeyCode key = cocos2d::EventKeyboard::KeyCode::KEY_NONE;
    cocos2d::Controller::Key button = cocos2d::Controller::Key::BUTTON_A;
    float stickX = 0.0f; // -1 left, 1 right

    static KeyInput keyboard(const std::string& name, cocos2d::EventKeyboard::KeyCode key) {
        KeyInput input;
        input.name = name;
        input.key = key;
        return input;
    }
    static KeyInput pad(const std::string& name, cocos2d::Controller::Key button) {
        KeyInput input;
        input.name = name;
        input.kind = Kind::BUTTON;
        input.button = button;
        return input;
    }
    static KeyInput stick(const std::string& name, float x) {
        KeyInput input;
        input.name = name;
        input.kind = Kind::STICK;
        input.stickX = x;
        return input;
    }

    void press(cocos2d::testing::Headless& harness) const { send(harness, true); }
    void release(cocos2d::testing::Headless& harness) const { send(harness, false); }

private:
    void send(cocos2d::testing::Headless& harness, bool down) const {
        switch (kind) {
        case Kind::KEY:
            if (down) {
                harness.keyPressed(key);
            } else {
                harness.keyReleased(key);
            }
            break;
        case Kind::BUTTON:
            harness.controllerButton(button, down);
            break;
        case Kind::STICK:
            harness.controllerAxis(cocos2d::Controller::Key::JOYSTICK_LEFT_X, down ? stickX : 0.0f);
            break;
        }
    }
};

inline void PrintTo(const KeyInput& input, std::ostream* out) { *out << input.name; }

// The inputs that mean left and right on the stage select and in play.
inline std::vector<KeyInput> rightInputs() {
    using cocos2d::Controller;
    using KeyCode = cocos2d::EventKeyboard::KeyCode;
    return {KeyInput::keyboard("RightArrow", KeyCode::KEY_RIGHT_ARROW), KeyInput::keyboard("D", KeyCode::KEY_D),
            KeyInput::pad("DpadRight", Controller::Key::BUTTON_DPAD_RIGHT), KeyInput::stick("StickRight", 1.0f)};
}

inline std::vector<KeyInput> leftInputs() {
    using cocos2d::Controller;
    using KeyCode = cocos2d::EventKeyboard::KeyCode;
    return {KeyInput::keyboard("LeftArrow", KeyCode::KEY_LEFT_ARROW), KeyInput::keyboard("A", KeyCode::KEY_A),
            KeyInput::pad("DpadLeft", Controller::Key::BUTTON_DPAD_LEFT), KeyInput::stick("StickLeft", -1.0f)};
}

} // namespace testsupport
