#pragma once
#include <string>
#include <vector>

namespace cocos2d {

// The program's frame loop. A game derives its delegate from it, and the
// entry point constructs the delegate and calls `run`.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // The languages the desktop asks for, most wanted first, as lower-case
    // ISO 639 codes ("ja", "en"), whatever locale the process itself runs
    // in: on Linux from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as gettext
    // reads them, on Windows the user's interface languages. Empty when
    // none is set (the C or POSIX locale).
    static std::vector<std::string> getPreferredLanguageCodes();
    // The first of them, or "".
    static std::string getCurrentLanguageCode();

    // Asks for the window's context attributes, calls
    // `applicationDidFinishLaunching`, then runs one frame per animation
    // interval until the window closes or the director ends. Each frame is
    // one step of the same loop on every platform; the desktop sleeps
    // between steps. Minimising or hiding the window calls
    // `applicationDidEnterBackground`, restoring or showing it
    // `applicationWillEnterForeground`; the first frame after that does not
    // count the time away. Losing the focus calls
    // `applicationDidLoseFocus` and changes nothing else here. Returns
    // the exit code (0 on a normal close; 1 when launching failed, as when
    // no window could be opened). In the browser it returns 0 as soon as
    // the first frame is asked for, the game still running: the browser
    // calls each step at one of the display's frames, so the application
    // must outlive the call (the page's entry point keeps it in static
    // storage).
    int run();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Another window took the keys and the pointer; the loop runs on. Held
    // touches and keys have been let go already.
    virtual void applicationDidLoseFocus() {}
    // The loop has ended by a close or the director's end, window and
    // director still there; not called when launching failed.
    virtual void applicationWillTerminate() {}
};

} // namespace cocos2d
