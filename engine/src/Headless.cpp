/*
 * Drives the engine for tests with no visible output: a hidden view draws every frame into a kept
 * texture, and the harness feeds in touches, keys, window events and a virtual game controller as
 * the desktop would. Touches go straight to the dispatcher in design coordinates and are
 * remembered while held. Keys, window events and pad input instead go onto SDL's queue, so they
 * take effect only when step next polls the view. Each frame of step polls, then sends any pending
 * touch cancellations, then runs one director frame. capture copies the last frame back into an
 * Image, whose lookups map design points with the same design size and SHOW_ALL policy the
 * constructor gives the view.
 */
#include "cocos2d/testing/Headless.h"

#include <cstdlib>

#include <SDL_image.h>

#include "DefaultDesignSize.h"
#include "EngineAccess.h"
#include "EngineShutdown.h"
#include "GLViewBackend.h"
#include "InputRouter.h"
#include "Letterbox.h"
#include "cocos2d/Director.h"
#include "cocos2d/EventDispatcher.h"
#include "cocos2d/FileUtils.h"
#include "cocos2d/Log.h"
#include "cocos2d/Scene.h"

namespace cocos2d::testing {

namespace {

// A hidden window whose frames stay in a texture for read-back.
class HeadlessView : public GLView {
public:
    CC_CREATABLE;
    bool init(const Size& frameSize) {
        // Short-circuits: the offscreen frame is only tried once the window opened, and either
        // failure makes creation fail.
        return initWithTitle("Headless", frameSize, false) && backend_->enableOffscreenFrame();
    }
    // These expose the backend's objects; the backend keeps ownership, so the pointers last only
    // as long as the view.
    SdlRenderer& renderer() { return *backend_->renderer; }
    SDL_Renderer* sdl() { return backend_->sdlRenderer.get(); }
    SDL_Texture* frame() { return backend_->offscreenFrame.get(); }

protected:
    // Protected, so views are made through createWithInit, as the constructor does.
    HeadlessView() = default;
};

// Where a design point (y up) shows in a frame of `width` × `height`.
std::size_t pixelIndex(int width, int height, const Vec2& designPoint) {
    const Letterbox shown = Letterbox::fit(DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, width, height);
    const SDL_Point pixel = shown.pixelAt(designPoint);
    // Byte offset into tightly packed rows of width × 4 bytes, the layout capture reads into:
    // pixel (3, 2) in a frame 100 wide is (2 × 100 + 3) × 4 = 812.
    return static_cast<std::size_t>(pixel.y * width + pixel.x) * 4;
}

// A touch as the window would hand it to the dispatcher (view points, y down).
void dispatchDesignTouch(TouchPhase phase, int touchId, const Vec2& designPoint) {
    // Design y runs up and view y runs down, so y becomes the design height minus y: a point at y
    // 0 arrives at the full design height.
    EngineAccess::dispatchTouch(*Director::getInstance()->getEventDispatcher(), phase, touchId,
                                Vec2(designPoint.x, DEFAULT_DESIGN_SIZE.height - designPoint.y));
}

// The event sits on SDL's queue until step polls the view. Zero-initialised, so repeat is 0 and
// handleKey does not drop it as auto-repeat. A key sdlKeyOf cannot name becomes SDLK_UNKNOWN,
// which maps back to KEY_NONE and is dropped.
void pushKey(Uint32 type, EventKeyboard::KeyCode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = InputRouter::sdlKeyOf(key);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    SDL_PushEvent(&event);
}

} // namespace

// SDL's virtual joystick, laid out as a game controller; the harness holds it
// (and the subsystem, apart from the view's hold) open to set its buttons
// and axes.
struct Headless::VirtualPad {
    // Stays -1 until plugController opens the joystick; the destructor then matches no device.
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr;

    // The device is looked up by instance id because device indexes can shift as devices come and
    // go. Quitting the subsystem balances the SDL_InitSubSystem that plugController makes before
    // creating this object.
    ~VirtualPad() {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPad() = default;
    // Not copyable: each copy's destructor would close, detach and quit again.
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
};

// --- Image -------------------------------------------------------------------

Color3B Image::colorAt(const Vec2& designPoint) const {
    // An empty Image, as a failed capture leaves it, reads as black instead of indexing nothing.
    if (rgba.empty()) return Color3B::BLACK;
    const std::size_t i = pixelIndex(width, height, designPoint);
    return Color3B(rgba[i], rgba[i + 1], rgba[i + 2]);
}

std::uint8_t Image::alphaAt(const Vec2& designPoint) const {
    if (rgba.empty()) return 0;
    return rgba[pixelIndex(width, height, designPoint) + 3];
}

bool Image::savePng(const std::string& path) const {
    if (rgba.empty()) return false;
    // The surface wraps rgba's bytes without a copy and is only read by IMG_SavePNG; the
    // const_cast only satisfies SDL's non-const parameter.
    sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                                               32, width * 4, SDL_PIXELFORMAT_RGBA32));
    return surface != nullptr && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

// --- Headless ----------------------------------------------------------------

Headless::Headless(const Size& frameSize, const std::string& resourceRoot) {
    // SDL's own setenv: the same on every platform, and a driver the caller
    // named still wins.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    // An empty root leaves FileUtils' current resource root as it is.
    if (!resourceRoot.empty()) FileUtils::getInstance()->setResourceRoot(resourceRoot);
    HeadlessView* view = createWithInit<HeadlessView>(frameSize);
    // With no view, view_ stays null: touches still dispatch, window events do nothing, and
    // capture returns an empty Image.
    if (view == nullptr) {
        log("Headless: cannot open a view of %gx%g", static_cast<double>(frameSize.width),
            static_cast<double>(frameSize.height));
        return;
    }
    // Must match the design size and policy pixelIndex assumes, or colorAt reads the wrong pixels.
    view->setDesignResolutionSize(DEFAULT_DESIGN_SIZE.width, DEFAULT_DESIGN_SIZE.height, ResolutionPolicy::SHOW_ALL);
    view_ = view;
    Director::getInstance()->setOpenGLView(view);
}

Headless::~Headless() {
    // The pad goes first, detaching its joystick and dropping its subsystem hold before the engine
    // and the view are shut down.
    pad_.reset();
    shutDownEngine(view_);
}

void Headless::runWithScene(Scene* scene) { Director::getInstance()->runWithScene(scene); }

void Headless::step(int frames, float dt) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        // Polling first lets keys and window events pushed since the last step be handled before
        // this frame is drawn.
        if (view_ != nullptr) view_->pollEvents();
        if (cancelHeldTouches_) {
            // Right after the window has cancelled its own presses for the
            // lost focus, before the frame, as the window's would arrive.
            cancelHeldTouches_ = false;
            // Swapping empties heldTouches_ before dispatch, so the loop walks a map nothing else
            // can change and no touch is cancelled twice.
            std::map<int, Vec2> held;
            held.swap(heldTouches_);
            for (const auto& [touchId, designPoint] : held) {
                dispatchDesignTouch(TouchPhase::CANCELLED, touchId, designPoint);
            }
        }
        director->mainLoop(dt);
    }
}

void Headless::setDrawing(bool drawing) { EngineAccess::setDrawing(*Director::getInstance(), drawing); }

void Headless::touchBegan(const Vec2& designPoint, int touchId) {
    // A second begin with the same id replaces the remembered point.
    heldTouches_[touchId] = designPoint;
    dispatchDesignTouch(TouchPhase::BEGAN, touchId, designPoint);
}

void Headless::touchMoved(const Vec2& designPoint, int touchId) {
    auto held = heldTouches_.find(touchId);
    // A move for a touch that is not held is still dispatched but not remembered, so no later
    // cancellation includes it.
    if (held != heldTouches_.end()) held->second = designPoint;
    dispatchDesignTouch(TouchPhase::MOVED, touchId, designPoint);
}

void Headless::touchEnded(const Vec2& designPoint, int touchId) {
    heldTouches_.erase(touchId);
    dispatchDesignTouch(TouchPhase::ENDED, touchId, designPoint);
}

void Headless::touchCancelled(const Vec2& designPoint, int touchId) {
    heldTouches_.erase(touchId);
    dispatchDesignTouch(TouchPhase::CANCELLED, touchId, designPoint);
}

void Headless::keyPressed(EventKeyboard::KeyCode key) { pushKey(SDL_KEYDOWN, key); }

void Headless::keyReleased(EventKeyboard::KeyCode key) { pushKey(SDL_KEYUP, key); }

bool Headless::plugController() {
    // Plugging twice keeps the one pad.
    if (pad_ != nullptr) return true;
    // The harness's window never has the focus, without which SDL drops
    // controller input as a desktop game would.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Nothing was created yet, so a failure here needs no cleanup.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    // Created right after the init succeeds, so every later failure path that resets pad_ also
    // quits the subsystem through the destructor.
    pad_ = std::make_unique<VirtualPad>();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Headless pad";
    // A negative result means no device index, leaving the joystick null below.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    pad_->joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (pad_->joystick == nullptr) {
        log("Headless: no virtual game controller: %s", SDL_GetError());
        pad_.reset();
        return false;
    }
    pad_->id = SDL_JoystickInstanceID(pad_->joystick);
    return true;
}

void Headless::unplugController() { pad_.reset(); }

void Headless::controllerButton(Controller::Key button, bool pressed) {
    const int sdlButton = InputRouter::sdlButtonOf(button);
    // With no pad, or for keys that are not buttons such as the stick's left and right, nothing is
    // sent.
    if (pad_ == nullptr || sdlButton < 0) return;
    SDL_JoystickSetVirtualButton(pad_->joystick, sdlButton, pressed ? SDL_PRESSED : SDL_RELEASED);
}

void Headless::controllerAxis(Controller::Key axis, float value) {
    const int sdlAxis = InputRouter::sdlAxisOf(axis);
    if (pad_ == nullptr || sdlAxis < 0) return;
    // Clamped, then scaled to SDL's axis range: 0.5 gives 16383, and -1 gives -32767, never
    // -32768. InputRouter divides by 32767 again, so 0.5 arrives as about 0.49997.
    const float clamped = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
    SDL_JoystickSetVirtualAxis(pad_->joystick, sdlAxis, static_cast<Sint16>(clamped * 32767.0f));
}

void Headless::pushWindowEvent(std::uint8_t windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    // The window id lets the view match the event to its own window; callers check view_ first, as
    // this dereferences it.
    event.window.windowID = SDL_GetWindowID(EngineAccess::sdlWindow(*view_));
    SDL_PushEvent(&event);
}

void Headless::loseFocus() {
    if (view_ == nullptr) return;
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The next step cancels the harness's held touches right after the poll that handles the focus
    // loss.
    cancelHeldTouches_ = true;
}

void Headless::minimise() {
    if (view_ == nullptr) return;
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    cancelHeldTouches_ = true;
}

void Headless::restore() {
    // Restoring does not bring back touches cancelled when the window was minimised.
    if (view_ != nullptr) pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
}

Image Headless::capture() const {
    Image image;
    auto* view = static_cast<HeadlessView*>(view_.get());
    // An empty Image without a view or an offscreen frame; colorAt then answers black and savePng
    // false.
    if (view == nullptr || view->frame() == nullptr) return image;
    SDL_QueryTexture(view->frame(), nullptr, nullptr, &image.width, &image.height);
    // Sized from the texture itself, so the buffer matches the frame even if it differs from the
    // requested size.
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    // Drawing always ends back on the frame texture, so it is the target here.
    if (SDL_RenderReadPixels(view->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0) {
        log("Headless: cannot read the frame back: %s", SDL_GetError());
        // A failed read leaves an empty Image rather than a half-filled buffer.
        image = Image();
    }
    return image;
}

} // namespace cocos2d::testing
