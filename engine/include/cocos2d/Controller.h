#pragma once
#include <map>
#include <string>
#include <utility>

namespace cocos2d {

class InputRouter;

// One game controller (gamepad), as the window reports it: connected at
// start-up or plugged in later, gone when unplugged. Buttons are named by
// their place on an Xbox-style pad (A the lower face button). Owned by the
// engine while connected; a listener must not keep the pointer past its
// callback.
class Controller {
public:
    enum class Key {
        BUTTON_A,
        BUTTON_B,
        BUTTON_X,
        BUTTON_Y,
        BUTTON_SELECT, // "Back" / "View"
        BUTTON_START,
        BUTTON_LEFT_SHOULDER,
        BUTTON_RIGHT_SHOULDER,
        BUTTON_LEFT_THUMBSTICK,
        BUTTON_RIGHT_THUMBSTICK,
        BUTTON_DPAD_UP,
        BUTTON_DPAD_DOWN,
        BUTTON_DPAD_LEFT,
        BUTTON_DPAD_RIGHT,
        // The left stick held left or right, reported as buttons: pressed
        // beyond STICK_PRESS, released back within STICK_RELEASE.
        LEFT_STICK_LEFT,
        LEFT_STICK_RIGHT,
        // Axes, reported through the axis callback.
        JOYSTICK_LEFT_X,
        JOYSTICK_LEFT_Y,
        JOYSTICK_RIGHT_X,
        JOYSTICK_RIGHT_Y,
        AXIS_LEFT_TRIGGER,
        AXIS_RIGHT_TRIGGER,
    };

    // Stick and trigger values run from -1 to 1 (x right, y down; triggers
    // 0 to 1); within DEAD_ZONE of the centre they read 0, so a worn stick
    // that rests slightly off centre reads still.
    static constexpr float DEAD_ZONE = 0.25f;
    // The hysteresis of the left stick's left and right buttons: a stick
    // wobbling about one threshold does not press and release repeatedly.
    static constexpr float STICK_PRESS = 0.5f;
    static constexpr float STICK_RELEASE = 0.3f;

    int getDeviceId() const { return deviceId_; }
    const std::string& getDeviceName() const { return deviceName_; }
    bool isPressed(Key key) const;
    // -1..1, 0 within the dead zone; 0 for a key that is no axis.
    float getAxisValue(Key axis) const;

    Controller(int deviceId, std::string deviceName) : deviceId_(deviceId), deviceName_(std::move(deviceName)) {}

private:
    friend class InputRouter;
    // What the device says; true when the state changed.
    bool setPressed(Key key, bool pressed);
    // Stores the axis value (raw, -1..1) and returns the value a listener
    // sees. For the left stick's x it also moves the stick buttons.
    float setAxis(Key axis, float value);

    int deviceId_;
    std::string deviceName_;
    std::map<Key, bool> pressed_;
    std::map<Key, float> axes_;
};

} // namespace cocos2d
