/*
 * Keeps a controller's button states and raw axis values, and turns the left stick's horizontal
 * axis into left and right presses with hysteresis.
 */
#include "cocos2d/Controller.h"

#include <cmath>

namespace cocos2d {

bool Controller::isPressed(Key key) const {
    auto found = pressed_.find(key);
    return found != pressed_.end() && found->second;
}

float Controller::getAxisValue(Key axis) const {
    auto found = axes_.find(axis);
    // A reading smaller in size than DEAD_ZONE reads as zero, while the raw value stays stored for
    // the stick's presses.
    if (found == axes_.end() || std::fabs(found->second) < DEAD_ZONE) return 0.0f;
    return found->second;
}

bool Controller::setPressed(Key key, bool pressed) {
    bool& held = pressed_[key];
    // False when the state is unchanged, so a caller can tell a real change from a repeated
    // report.
    if (held == pressed) return false;
    held = pressed;
    return true;
}

float Controller::setAxis(Key axis, float value) {
    axes_[axis] = value;
    if (axis == Key::JOYSTICK_LEFT_X) {
        // Held past STICK_PRESS, it stays held until back within STICK_RELEASE.
        const bool right = isPressed(Key::LEFT_STICK_RIGHT) ? value > STICK_RELEASE : value >= STICK_PRESS;
        const bool left = isPressed(Key::LEFT_STICK_LEFT) ? value < -STICK_RELEASE : value <= -STICK_PRESS;
        pressed_[Key::LEFT_STICK_RIGHT] = right;
        pressed_[Key::LEFT_STICK_LEFT] = left;
    }
    return getAxisValue(axis);
}

} // namespace cocos2d
