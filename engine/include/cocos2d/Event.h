#pragma once

namespace cocos2d {

// The event a listener's callback receives alongside its touch, key or
// controller.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD, GAME_CONTROLLER };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    // Stops the event from reaching listeners below (swallowing touch
    // listeners do it for the touches they claim).
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

} // namespace cocos2d
