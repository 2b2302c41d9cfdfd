#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cocos2d/Color3B.h"
#include "cocos2d/Controller.h"
#include "cocos2d/EventKeyboard.h"
#include "cocos2d/Geometry.h"
#include "cocos2d/RefPtr.h"

namespace cocos2d {
class GLView;
class Scene;
} // namespace cocos2d

namespace cocos2d::testing {

// RGBA pixels read back from the window, rows from the top.
// `colorAt` and `alphaAt` assume the harness's 1920 × 1080 SHOW_ALL mapping;
// points outside the design area read its nearest edge.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel under a design point (y up).
    Color3B colorAt(const Vec2& designPoint) const;
    std::uint8_t alphaAt(const Vec2& designPoint) const;
    bool savePng(const std::string& path) const;
};

// Runs the director headless: SDL's offscreen video driver and dummy audio
// (unless the environment names others), a window of `frameSize` pixels
// showing the 1920 × 1080 design area whole; `resourceRoot`, when given,
// becomes the resource folder.
// Frames advance only when a test steps them, with a fixed frame time.
// Destroying the harness ends the director and frees every engine object.
class Headless {
public:
    explicit Headless(const Size& frameSize = Size(960, 540), const std::string& resourceRoot = "");
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    void runWithScene(Scene* scene);
    // Runs `frames` whole frames of `dt` seconds each.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    // Off: later steps run actions, updates, timers and scene changes as
    // ever but draw nothing, for tools that only play (drawing is most of a
    // frame's cost). `capture` then still shows the last frame drawn. On by
    // default.
    void setDrawing(bool drawing);

    // Touches at design points (y up), delivered at once as the window
    // would deliver them before the next frame.
    void touchBegan(const Vec2& designPoint, int touchId = 0);
    void touchMoved(const Vec2& designPoint, int touchId = 0);
    void touchEnded(const Vec2& designPoint, int touchId = 0);
    // What the window sends for a press it loses (minimised, unfocused).
    void touchCancelled(const Vec2& designPoint, int touchId = 0);

    // Keys and a game controller go through the window's own event queue,
    // as the desktop sends them: they arrive with the next step, before its
    // frame.
    void keyPressed(EventKeyboard::KeyCode key);
    void keyReleased(EventKeyboard::KeyCode key);
    // Plugs in a virtual game controller (SDL's virtual joystick, opened as a
    // game controller at the next step); false when the platform has none.
    bool plugController();
    void unplugController();
    // A button of the plugged-in controller (not the stick's left and right:
    // move the axis).
    void controllerButton(Controller::Key button, bool pressed);
    // An axis of the plugged-in controller, -1..1.
    void controllerAxis(Controller::Key axis, float value);
    // Another window takes the focus, as the desktop reports it: at the next
    // step every held touch (the window's and those given above) is cancelled
    // and every held key, button and stick direction released.
    void loseFocus();
    // The desktop minimises the window, or gives it back, as its window
    // manager reports it: at the next step the application goes to the
    // background (held touches cancelled as for a lost focus) or returns.
    void minimise();
    void restore();

    // The frame drawn by the latest step.
    Image capture() const;

private:
    struct VirtualPad;
    void pushWindowEvent(std::uint8_t windowEvent);
    RefPtr<GLView> view_;
    std::unique_ptr<VirtualPad> pad_;
    // The touches given through this harness that have not ended: touch id →
    // latest design point. The window never saw them, so the harness cancels
    // them itself when the focus goes.
    std::map<int, Vec2> heldTouches_;
    bool cancelHeldTouches_ = false; // at the next step
};

} // namespace cocos2d::testing
