#pragma once
#include <string>
#include <utility>

#include "base/Common.h"

// The engine calls it back to ask for the window's context attributes, once
// when launching has finished, and whenever the window goes to the
// background, comes back or loses the focus.
class AppDelegate : public cocos2d::Application {
public:
    // The start's choices from the command line.
    struct Options {
        // Where the player's record is kept; "" keeps nothing (--no-save,
        // and tests).
        std::string dataDir;
        // A running stage pauses when the window loses the focus or is
        // minimised (off: --no-autopause).
        bool autopause = true;
    };

    AppDelegate() = default;
    explicit AppDelegate(Options options) : options_(std::move(options)) {}
    ~AppDelegate() override = default;

    // Opens the kept record; opens the window unless the director already
    // has one (at the kept size, fullscreen when it was), gives it the
    // game's icon and a smallest size (480 × 270), fixes 60 frames per
    // second and the 1920 × 1080 design area, mutes when it was, picks the
    // language (the one asked for on the command line, else the kept one,
    // else the desktop's), runs the title. False only when no window could
    // be opened.
    bool applicationDidFinishLaunching() override;
    // Pauses a running stage; stops the main loop; music and effects are
    // left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Pauses a running stage; the other screens run on.
    void applicationDidLoseFocus() override;
    // Keeps the window's size and fullscreen for the next start.
    void applicationWillTerminate() override;
    // 8 bits per colour channel and alpha, 24 depth bits, 8 stencil bits.
    void initGLContextAttrs() override;

private:
    void pauseRunningStage();

    Options options_;
};
