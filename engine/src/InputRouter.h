#pragma once
#include <map>
#include <memory>

#include "SdlHandles.h"
#include "cocos2d/Controller.h"
#include "cocos2d/EventKeyboard.h"

namespace cocos2d {

// Engine internal: turns the window's key and game-controller events into
// the director's event dispatcher's keys and buttons. Opens every game
// controller SDL reports, at start and when plugged in, and lets it go when
// unplugged. A machine without any controller, or without the subsystem,
// simply has none.
class InputRouter {
public:
    InputRouter() = default;
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Starts SDL's game-controller subsystem on the first call; the devices
    // already plugged in then arrive as events.
    void start();
    // SDL_KEYDOWN and SDL_KEYUP. Auto-repeat, keys the game has no name
    // for (F11 among them) and Alt+Return, which the window keeps, do not
    // reach the game.
    void handleKey(const SDL_KeyboardEvent& key);
    // Any SDL_CONTROLLER* event; other events are ignored.
    void handleController(const SDL_Event& event);
    // Every held key, button and stick direction comes up at once.
    void releaseAll();

    // SDL's names for the engine's: the key the keyboard sends (SDLK_UNKNOWN
    // for KEY_NONE), the SDL_GameControllerButton or SDL_GameControllerAxis
    // index (-1 when `key` is none of that kind; the stick's left and right
    // are no button of their own). For the harness that plays the desktop.
    static SDL_Keycode sdlKeyOf(EventKeyboard::KeyCode code);
    static int sdlButtonOf(Controller::Key key);
    static int sdlAxisOf(Controller::Key key);

private:
    struct Device {
        sdl::GameControllerPtr handle;
        std::unique_ptr<Controller> controller;
    };
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    Controller* find(SDL_JoystickID id);
    void moveAxis(Controller& controller, Uint8 sdlAxis, Sint16 raw);

    std::map<SDL_JoystickID, Device> devices_;
    bool started_ = false;
    bool subsystem_ = false;
};

} // namespace cocos2d
