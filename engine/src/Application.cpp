#include "cocos2d/Application.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <SDL.h>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#endif

#include "DesktopLanguage.h"
#include "EngineAccess.h"
#include "EngineShutdown.h"
#include "FrameLoop.h"
#include "cocos2d/Director.h"
#include "cocos2d/GLView.h"
#include "cocos2d/Log.h"
#include "cocos2d/RefPtr.h"

namespace cocos2d {

namespace {

Application* instance = nullptr;

#ifndef __EMSCRIPTEN__
// While nothing is drawn, wake up this often (milliseconds) to look again.
constexpr Uint32 IDLE_WAIT_MS = 250;
// SDL_Delay may oversleep by about a millisecond; the rest is slept finely.
constexpr double COARSE_SLEEP_MARGIN = 0.002;

void sleepUntil(double deadline) {
    double remaining = deadline - FrameLoop::now();
    if (remaining > COARSE_SLEEP_MARGIN) {
        SDL_Delay(static_cast<Uint32>((remaining - COARSE_SLEEP_MARGIN) * 1000.0));
        remaining = deadline - FrameLoop::now();
    }
    if (remaining > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}
#endif

// The loop has ended: the application hears it while its window and
// director are still there, then the engine closes.
void shutDown(Application& application, RefPtr<GLView>& view) {
    application.applicationWillTerminate();
    shutDownEngine(view);
}

#ifdef __EMSCRIPTEN__
// A step is skipped when the display's next frame comes before the game's is
// due (a 120 Hz display, a 60 frames-per-second game), unless it is due
// within this many seconds: the browser's frame times jitter by about a
// millisecond around the display's rhythm.
constexpr double DUE_TOLERANCE = 0.004;

// The page's run of the game: from `run` until the game ends, which a page
// never has to wait for.
struct BrowserRun {
    Application& application;
    RefPtr<GLView> view;
    FrameLoop loop;
};
std::unique_ptr<BrowserRun> browserRun;

// Called by the browser at each of the display's frames.
void browserFrame() {
    if (FrameLoop::now() + DUE_TOLERANCE < browserRun->loop.nextFrameDue()) return;
    if (browserRun->loop.step() != FrameLoop::Step::Ended) return;
    emscripten_cancel_main_loop();
    shutDown(browserRun->application, browserRun->view);
    browserRun.reset();
}
#endif

} // namespace

Application::Application() {
    if (instance != nullptr) log("Application: a second application replaces the first");
    instance = this;
}

Application::~Application() {
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() { return instance; }

std::vector<std::string> Application::getPreferredLanguageCodes() {
#ifdef _WIN32
    // The display languages of the user's interface ("ja-JP", "en-US"), each
    // ended by a null and the list by another.
    ULONG count = 0;
    ULONG length = 0;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) == FALSE || length == 0) return {};
    std::wstring names(length, L'\0');
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length) == FALSE) return {};
    std::vector<std::string> codes;
    for (std::size_t start = 0; start < names.size() && names[start] != L'\0';) {
        const std::size_t end = names.find(L'\0', start);
        std::string ascii;
        for (std::size_t i = start; i < end; ++i) ascii += names[i] < 0x80 ? static_cast<char>(names[i]) : '?';
        const std::string code = languageCodeOf(ascii);
        if (!code.empty()) codes.push_back(code);
        start = end + 1;
    }
    return codes;
#else
    return languagesFromLocaleVariables([](const char* name) { return std::getenv(name); });
#endif
}

std::string Application::getCurrentLanguageCode() {
    const std::vector<std::string> codes = getPreferredLanguageCodes();
    return codes.empty() ? std::string() : codes.front();
}

int Application::run() {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        log("Application: launching failed");
        Director::destroyInstance();
        releaseEngineCaches();
        quitSdl();
        return 1;
    }
    Director* director = Director::getInstance();
    // Held past the director's teardown below: the window closes last.
    RefPtr<GLView> view(director->getOpenGLView());
    if (view == nullptr) {
        log("Application: no window to run in");
        Director::destroyInstance();
        releaseEngineCaches();
        quitSdl();
        return 1;
    }

#ifdef __EMSCRIPTEN__
    // The browser's main thread must not be held: the step runs once per
    // display frame (requestAnimationFrame), and this returns at once, with
    // the game still running. A hidden page gets no display frames. A page
    // cannot close its tab, so the director's end (Escape on the title)
    // leaves the game running.
    browserRun = std::make_unique<BrowserRun>(
        BrowserRun{*this, view, FrameLoop(*director, *view, FrameLoop::EndRequests::IGNORED)});
    emscripten_set_main_loop(browserFrame, 0, 0);
    return 0;
#else
    FrameLoop loop(*director, *view);
    for (FrameLoop::Step step = loop.step(); step != FrameLoop::Step::Ended; step = loop.step()) {
        if (step == FrameLoop::Step::Idle) {
            // Sleeps until something happens: an idle, minimised game costs nothing.
            SDL_WaitEventTimeout(nullptr, IDLE_WAIT_MS);
        } else {
            sleepUntil(loop.nextFrameDue());
        }
    }
    shutDown(*this, view);
    return 0;
#endif
}

} // namespace cocos2d
