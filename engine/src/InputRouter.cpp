/*
 * Maps SDL keyboard and game-controller events to the engine's key codes and Controller keys and
 * sends them to the director's event dispatcher, whenever a director exists. Controllers live in a
 * map keyed by SDL instance id: an added event opens one, and a removed event has the dispatcher
 * forget it before it is closed. Buttons and axes go through two tables indexed by SDL's enums,
 * and the reverse lookups search those same tables, so the harness's synthetic events map back to
 * the keys it asked for. Axis motion also turns changes in the Controller's left-stick directions
 * into presses and releases, releases first.
 */
#include "InputRouter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "DirectorAccess.h"
#include "EngineAccess.h"
#include "cocos2d/Director.h"
#include "cocos2d/Log.h"

namespace cocos2d {

namespace {

using KeyCode = EventKeyboard::KeyCode;

// KEY_A..KEY_Z and KEY_0..KEY_9 follow each other in the enum, as SDL's
// letter and digit keys do.
KeyCode keyCodeOf(SDL_Keycode sym) {
    // Relies on contiguous enums: SDLK_c − SDLK_a is 2, so it maps to KEY_A + 2, which is KEY_C.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (sym - SDLK_0));
    switch (sym) {
    case SDLK_RETURN:
    // The keypad's Enter reads as the main Return key.
    case SDLK_KP_ENTER:
        return KeyCode::KEY_ENTER;
    case SDLK_SPACE:
        return KeyCode::KEY_SPACE;
    case SDLK_ESCAPE:
        return KeyCode::KEY_ESCAPE;
    case SDLK_BACKSPACE:
        return KeyCode::KEY_BACKSPACE;
    case SDLK_TAB:
        return KeyCode::KEY_TAB;
    case SDLK_LEFT:
        return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT:
        return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP:
        return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN:
        return KeyCode::KEY_DOWN_ARROW;
    default:
        // Every other key maps to KEY_NONE, which handleKey drops.
        return KeyCode::KEY_NONE;
    }
}

// Indexed by SDL_GameControllerButton.
constexpr std::array<Controller::Key, 15> BUTTONS = {
    Controller::Key::BUTTON_A,
    Controller::Key::BUTTON_B,
    Controller::Key::BUTTON_X,
    Controller::Key::BUTTON_Y,
    Controller::Key::BUTTON_SELECT,
    Controller::Key::BUTTON_START, // the guide button counts as Start: some pads have no other
    Controller::Key::BUTTON_START,
    Controller::Key::BUTTON_LEFT_THUMBSTICK,
    Controller::Key::BUTTON_RIGHT_THUMBSTICK,
    Controller::Key::BUTTON_LEFT_SHOULDER,
    Controller::Key::BUTTON_RIGHT_SHOULDER,
    Controller::Key::BUTTON_DPAD_UP,
    Controller::Key::BUTTON_DPAD_DOWN,
    Controller::Key::BUTTON_DPAD_LEFT,
    Controller::Key::BUTTON_DPAD_RIGHT,
};

// Indexed by SDL_GameControllerAxis.
constexpr std::array<Controller::Key, 6> AXES = {
    Controller::Key::JOYSTICK_LEFT_X,  Controller::Key::JOYSTICK_LEFT_Y,   Controller::Key::JOYSTICK_RIGHT_X,
    Controller::Key::JOYSTICK_RIGHT_Y, Controller::Key::AXIS_LEFT_TRIGGER, Controller::Key::AXIS_RIGHT_TRIGGER,
};

// The largest Sint16; the lowest raw value, -32768, divides to just below -1, hence the clamp in
// moveAxis.
constexpr float AXIS_FULL = 32767.0f;

// Null when existingDirector gives none; callers then skip dispatching but still keep controller
// state.
EventDispatcher* dispatcher() {
    Director* director = existingDirector();
    return director != nullptr ? director->getEventDispatcher() : nullptr;
}

} // namespace

InputRouter::~InputRouter() {
    if (EventDispatcher* events = dispatcher()) {
        // Each controller is forgotten by the dispatcher before clear frees its Controller and
        // handle.
        for (auto& entry : devices_) EngineAccess::forgetController(*events, *entry.second.controller);
    }
    devices_.clear();
    // Quits only if start's init succeeded, balancing exactly that one call.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputRouter::start() {
    // started_ stays set even when the init fails, so a failed subsystem is never retried.
    if (started_) return;
    started_ = true;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystem_) log("InputRouter: no game controllers (%s)", SDL_GetError());
}

void InputRouter::handleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return;
    const KeyCode code = keyCodeOf(key.keysym.sym);
    if (code == KeyCode::KEY_NONE) return;
    const bool pressed = key.type == SDL_KEYDOWN;
    // Only the press of Alt+Return is dropped; the matching release still reaches the dispatcher.
    if (pressed && code == KeyCode::KEY_ENTER && (key.keysym.mod & KMOD_ALT) != 0) return;
    if (EventDispatcher* events = dispatcher()) EngineAccess::dispatchKey(*events, code, pressed);
}

void InputRouter::handleController(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added event SDL reports a device index; for a removed one it reports the instance
        // id that close looks up.
        open(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Controller* controller = find(event.cbutton.which);
        // Events from unknown controllers or for buttons beyond the table are ignored.
        if (controller == nullptr || event.cbutton.button >= BUTTONS.size()) break;
        const Controller::Key key = BUTTONS.at(event.cbutton.button);
        const bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
        // The Controller's state is updated first, and the dispatcher hears the button only when
        // setPressed returns true.
        if (!controller->setPressed(key, pressed)) break;
        if (EventDispatcher* events = dispatcher())
            EngineAccess::dispatchControllerKey(*events, *controller, key, pressed);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (Controller* controller = find(event.caxis.which))
            moveAxis(*controller, event.caxis.axis, event.caxis.value);
        break;
    default:
        break;
    }
}

void InputRouter::moveAxis(Controller& controller, Uint8 sdlAxis, Sint16 raw) {
    if (sdlAxis >= AXES.size()) return;
    const Controller::Key axis = AXES.at(sdlAxis);
    // The stick's directions are read before setAxis so the presses and releases it causes can be
    // told apart.
    const bool wasLeft = controller.isPressed(Controller::Key::LEFT_STICK_LEFT);
    const bool wasRight = controller.isPressed(Controller::Key::LEFT_STICK_RIGHT);
    // Raw 16384 gives about 0.50002; raw -32768 gives -1.00003, which is clamped to -1.
    controller.setAxis(axis, std::clamp(static_cast<float>(raw) / AXIS_FULL, -1.0f, 1.0f));
    EventDispatcher* events = dispatcher();
    // Without a dispatcher the axis value is still stored, but nothing is sent.
    if (events == nullptr) return;
    EngineAccess::dispatchControllerAxis(*events, controller, axis);
    // Releases first: a stick flicked across the centre lets go of one side
    // before it holds the other.
    for (auto [key, was] : {std::pair{Controller::Key::LEFT_STICK_LEFT, wasLeft},
                            std::pair{Controller::Key::LEFT_STICK_RIGHT, wasRight}}) {
        if (was && !controller.isPressed(key)) EngineAccess::dispatchControllerKey(*events, controller, key, false);
    }
    for (auto [key, was] : {std::pair{Controller::Key::LEFT_STICK_LEFT, wasLeft},
                            std::pair{Controller::Key::LEFT_STICK_RIGHT, wasRight}}) {
        if (!was && controller.isPressed(key)) EngineAccess::dispatchControllerKey(*events, controller, key, true);
    }
}

void InputRouter::open(int deviceIndex) {
    sdl::GameControllerPtr handle(SDL_GameControllerOpen(deviceIndex));
    if (handle == nullptr) {
        log("InputRouter: cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle.get()));
    // For a duplicate report the existing entry is kept and this fresh handle goes out of scope.
    if (devices_.count(id) != 0) return; // reported twice
    const char* name = SDL_GameControllerName(handle.get());
    // A null name becomes an empty string.
    auto controller = std::make_unique<Controller>(id, name != nullptr ? name : "");
    log("InputRouter: game controller \"%s\" connected", controller->getDeviceName().c_str());
    devices_.emplace(id, Device{std::move(handle), std::move(controller)});
}

void InputRouter::close(SDL_JoystickID id) {
    auto found = devices_.find(id);
    if (found == devices_.end()) return;
    // The dispatcher forgets the controller before erase destroys it.
    if (EventDispatcher* events = dispatcher()) EngineAccess::forgetController(*events, *found->second.controller);
    log("InputRouter: game controller \"%s\" disconnected", found->second.controller->getDeviceName().c_str());
    devices_.erase(found);
}

Controller* InputRouter::find(SDL_JoystickID id) {
    auto found = devices_.find(id);
    return found != devices_.end() ? found->second.controller.get() : nullptr;
}

// Each candidate is mapped forward with keyCodeOf, and the first match wins: KEY_ENTER gives
// SDLK_RETURN, never SDLK_KP_ENTER, which is not a candidate. KEY_NONE matches none and gives
// SDLK_UNKNOWN.
SDL_Keycode InputRouter::sdlKeyOf(EventKeyboard::KeyCode code) {
    // Every SDL key the router knows, searched backwards.
    for (SDL_Keycode sym :
         {SDLK_RETURN, SDLK_SPACE, SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_TAB, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) {
        if (keyCodeOf(sym) == code) return sym;
    }
    for (SDL_Keycode sym = SDLK_a; sym <= SDLK_z; ++sym) {
        if (keyCodeOf(sym) == code) return sym;
    }
    for (SDL_Keycode sym = SDLK_0; sym <= SDLK_9; ++sym) {
        if (keyCodeOf(sym) == code) return sym;
    }
    return SDLK_UNKNOWN;
}

int InputRouter::sdlButtonOf(Controller::Key key) {
    // The last match: Start itself, not the guide button that also reads as Start.
    const auto found = std::find(BUTTONS.rbegin(), BUTTONS.rend(), key);
    // rend() − found is one more than the forward index: BUTTON_START is found first at forward
    // index 6, so the result is 7 − 1 = 6.
    return found != BUTTONS.rend() ? static_cast<int>(BUTTONS.rend() - found) - 1 : -1;
}

int InputRouter::sdlAxisOf(Controller::Key key) {
    const auto* found = std::find(AXES.begin(), AXES.end(), key);
    // The forward index, so AXIS_RIGHT_TRIGGER, the last entry, gives 5.
    return found != AXES.end() ? static_cast<int>(found - AXES.begin()) : -1;
}

void InputRouter::releaseAll() {
    // With no director there is nothing to release.
    if (EventDispatcher* events = dispatcher()) EngineAccess::releaseHeldInput(*events);
}

} // namespace cocos2d
