#pragma once
#include <map>
#include <memory>

#include "InputRouter.h"
#include "SdlHandles.h"
#include "SdlRenderer.h"
#include "cocos2d/GLView.h"

namespace cocos2d {

// The SDL side of a view. Engine internal (the headless harness reaches in).
struct GLView::Backend {
    // Destruction order matters: textures, then the renderer, then the window.
    sdl::WindowPtr window;
    sdl::RendererPtr sdlRenderer;
    std::unique_ptr<SdlRenderer> renderer;
    // Headless: frames are drawn into this texture and kept for read-back
    // instead of being presented.
    sdl::TexturePtr offscreenFrame;
    // The GL driver's glFinish when the renderer draws with OpenGL (else
    // null): an offscreen frame ends drawn, as a presented one would.
    void (*finishDriverFrame)() = nullptr;

    bool mouseDown = false;
    std::map<SDL_FingerID, int> fingers; // finger → touch id (from 1)
    // Minimised or hidden: the application is in the background.
    bool away = false;
    // Went away during the last poll, back already or not: a browser's
    // hidden tab gets no frames, so it hears the hiding and the showing in
    // the same poll when it is shown again.
    bool wentAwayInPoll = false;
    // The window was maximised when the fullscreen key last made it
    // fullscreen; leaving maximises it again.
    bool maximizedBeforeFullscreen = false;
    // Keys and game controllers on their way to the dispatcher.
    InputRouter input;

    // Renders every frame into a kept texture of the output's size.
    bool enableOffscreenFrame();
    Vec2 windowToView(float windowX, float windowY) const;

    void handleWindowEvent(Uint8 windowEvent);
    // Tells the application once per change; going away cancels touches and
    // releases keys.
    void setAway(bool nowAway);
    // Every held press (mouse button, fingers) ends as cancelled.
    void cancelTouches();
    // Every held key, controller button and stick direction is released, as
    // if it came up: a window that loses the focus never hears the release.
    void releaseKeys();
    void handleFinger(Uint32 type, SDL_FingerID finger, float x, float y);
    // One press always switches, whoever made the window fullscreen.
    void toggleFullscreen();
};

} // namespace cocos2d
