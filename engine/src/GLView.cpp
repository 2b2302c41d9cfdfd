#include "cocos2d/GLView.h"

#include <algorithm>

#if defined(__linux__)
#include <dlfcn.h> // keeping the GL driver loaded, see keepDriversLoaded
#include <link.h>
#endif

#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "EngineAccess.h"
#include "FullscreenSwitch.h"
#include "GLViewBackend.h"
#include "TextureBackend.h"
#include "TextureStreamer.h"
#include "VideoDriver.h"
#include "cocos2d/Application.h"
#include "cocos2d/Director.h"
#include "cocos2d/EventDispatcher.h"
#include "cocos2d/FileUtils.h"
#include "cocos2d/Log.h"

namespace cocos2d {

namespace {

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

void applyContextAttrs() {
    const GLContextAttrs& attrs = contextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The GL driver leaks memory each time SDL unloads it and takes a third of a
// second to load again (a test opens many views); once loaded, every library
// stays for the life of the process.
void keepDriversLoaded() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

// F11, or Alt with Return as many games and players expect.
bool isFullscreenKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return enter && (key.mod & KMOD_ALT) != 0;
}

#ifdef __EMSCRIPTEN__
// In a browser the page, not the program, sizes the canvas; fullscreen is
// the browser's, the canvas element shown on the whole screen, asked for
// while the page handles the player's input (it is refused at other times).
constexpr bool IN_BROWSER = true;
// The canvas SDL draws into.
constexpr const char* CANVAS = "#canvas";

bool isPageFullscreen() {
    EmscriptenFullscreenChangeEvent status{};
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen != 0;
}

// Asked outside the player's input, the request waits for the next input.
void togglePageFullscreen() {
    const EMSCRIPTEN_RESULT result =
        isPageFullscreen() ? emscripten_exit_fullscreen() : emscripten_request_fullscreen(CANVAS, EM_TRUE);
    if (result != EMSCRIPTEN_RESULT_SUCCESS && result != EMSCRIPTEN_RESULT_DEFERRED) {
        log("GLView: cannot switch fullscreen: the browser answered %d", static_cast<int>(result));
    }
}

// SDL calls this as it queues each event, here while the browser runs the
// page's key handler: a fullscreen key switches at once, inside the
// player's gesture; the frame step would ask too late.
int switchFullscreenOnKey(void* /*userData*/, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN && event->key.repeat == 0 && isFullscreenKey(event->key.keysym)) {
        togglePageFullscreen();
    }
    return 0;
}
#else
constexpr bool IN_BROWSER = false;
#endif

// The size of the display showing most of `window`, screen units; -1 × -1
// when unknown, which no window matches.
SDL_Point displaySizeOf(SDL_Window* window) {
    const int index = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds{0, 0, 0, 0};
    if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0) return SDL_Point{-1, -1};
    return SDL_Point{bounds.w, bounds.h};
}

void dispatchTouch(TouchPhase phase, int touchId, const Vec2& viewPoint) {
    EngineAccess::dispatchTouch(*Director::getInstance()->getEventDispatcher(), phase, touchId, viewPoint);
}

} // namespace

// --- Backend ---------------------------------------------------------------

bool GLView::Backend::enableOffscreenFrame() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(sdlRenderer.get(), &width, &height);
    offscreenFrame.reset(
        SDL_CreateTexture(sdlRenderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height));
    if (offscreenFrame == nullptr) {
        log("GLView: cannot make an offscreen frame: %s", SDL_GetError());
        return false;
    }
    renderer->setRootTarget(offscreenFrame.get());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer.get(), &info) == 0 && SDL_strncmp(info.name, "opengl", 6) == 0) {
        finishDriverFrame = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    return true;
}

Vec2 GLView::Backend::windowToView(float windowX, float windowY) const {
    int windowW = 1;
    int windowH = 1;
    int outputW = 1;
    int outputH = 1;
    SDL_GetWindowSize(window.get(), &windowW, &windowH);
    SDL_GetRendererOutputSize(sdlRenderer.get(), &outputW, &outputH);
    // Window coordinates are not pixels on high-density displays.
    const float pixelX = windowX * static_cast<float>(outputW) / static_cast<float>(std::max(windowW, 1));
    const float pixelY = windowY * static_cast<float>(outputH) / static_cast<float>(std::max(windowH, 1));
    return renderer->pixelToView(pixelX, pixelY);
}

// --- GLView ----------------------------------------------------------------

void GLView::setGLContextAttrs(GLContextAttrs& attrs) { contextAttrs() = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }

GLView::GLView() : backend_(std::make_unique<Backend>()) {}

GLView::~GLView() {
    const bool started = backend_->window != nullptr;
#ifdef __EMSCRIPTEN__
    if (started) SDL_DelEventWatch(switchFullscreenOnKey, nullptr);
#endif
    if (backend_->sdlRenderer != nullptr) Texture2D::Backend::releaseTexturesOf(backend_->sdlRenderer.get());
    backend_.reset();
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GLView::initWithTitle(const std::string& title, const Size& frameSize, bool visible) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GLView: cannot start the video system: %s", SDL_GetError());
        return false;
    }
    if (fellBackToUnseenDriver()) {
        // A window nobody sees would run on forever as if all were well.
        log("GLView: no display found (SDL fell back to its %s driver)", SDL_GetCurrentVideoDriver());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The pictures' decoding runs while SDL does: from here until quitSdl.
    TextureStreamer::start();
    // SDL turns batching off when a render driver is named; we want it on.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The first click on an unfocused window is a touch too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    applyContextAttrs();

#ifdef _WIN32
    // OpenGL first on Windows too: the renderer the engine's clipping and
    // frame pacing are written and tested against (Direct3D, SDL's default
    // there, drew a pale veil over the title and the street under Wine).
    // SDL falls back to Direct3D without an OpenGL driver. The window is made
    // for OpenGL at once, so SDL need not make it a second time.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    constexpr Uint32 PLATFORM_FLAGS = SDL_WINDOW_OPENGL;
#else
    constexpr Uint32 PLATFORM_FLAGS = 0;
#endif
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | PLATFORM_FLAGS |
                         (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    sdl::WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           static_cast<int>(frameSize.width), static_cast<int>(frameSize.height),
                                           flags));
    if (window == nullptr) {
        log("GLView: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    const Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    sdl::RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, rendererFlags));
    if (renderer == nullptr) {
        // The requested framebuffer bits may be more than the driver offers.
        log("GLView: no renderer with the requested context (%s); trying the driver's defaults", SDL_GetError());
        SDL_GL_ResetAttributes();
        renderer.reset(SDL_CreateRenderer(window.get(), -1, rendererFlags));
    }
    if (renderer == nullptr) {
        log("GLView: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    }
    if (renderer == nullptr) {
        log("GLView: cannot make a renderer: %s", SDL_GetError());
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    keepDriversLoaded();
    // Making an OpenGL renderer re-creates the window, hiding it and showing
    // it again; those window events are not the player's doing.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    backend_->window = std::move(window);
    backend_->sdlRenderer = std::move(renderer);
    backend_->renderer = std::make_unique<SdlRenderer>(backend_->sdlRenderer.get());
#ifdef __EMSCRIPTEN__
    SDL_AddEventWatch(switchFullscreenOnKey, nullptr);
#endif
    // Until the game sets its design resolution the renderer shows the
    // director's default (1920 × 1080, SHOW_ALL).
    return true;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        log("GLView: ignored the design resolution %gx%g", static_cast<double>(width), static_cast<double>(height));
        return;
    }
    designSize_ = Size(width, height);
    if (backend_->renderer != nullptr) backend_->renderer->setDesignResolution(designSize_, policy);
}

Size GLView::getFrameSize() const {
    int width = 0;
    int height = 0;
    if (backend_->sdlRenderer != nullptr) SDL_GetRendererOutputSize(backend_->sdlRenderer.get(), &width, &height);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

void GLView::setFrameSize(float width, float height) {
    if (backend_->window == nullptr) return;
    SDL_SetWindowSize(backend_->window.get(), static_cast<int>(width), static_cast<int>(height));
    if (backend_->renderer != nullptr) backend_->renderer->beginFrame();
}

void GLView::setIcon(const std::string& filename) {
    if (backend_->window == nullptr) return;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
    if (fullPath.empty()) {
        log("GLView: cannot find the icon \"%s\"", filename.c_str());
        return;
    }
    const sdl::SurfacePtr pixels(IMG_Load(fullPath.c_str()));
    if (pixels == nullptr) {
        log("GLView: cannot decode the icon \"%s\": %s", filename.c_str(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(backend_->window.get(), pixels.get()); // SDL keeps its own copy
}

void GLView::setMinFrameSize(float width, float height) {
    // SDL would make the canvas larger than the page (a phone held upright)
    // and the browser would squeeze the picture back into the page.
    if (backend_->window == nullptr || IN_BROWSER) return;
    SDL_SetWindowMinimumSize(backend_->window.get(), static_cast<int>(width), static_cast<int>(height));
}

Size GLView::getMinFrameSize() const {
    int width = 0;
    int height = 0;
    if (backend_->window != nullptr) SDL_GetWindowMinimumSize(backend_->window.get(), &width, &height);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

Size GLView::getWindowSize() const {
    int width = 0;
    int height = 0;
    if (backend_->window != nullptr) SDL_GetWindowSize(backend_->window.get(), &width, &height);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

bool GLView::isFullscreen() const {
    if (backend_->window == nullptr) return false;
#ifdef __EMSCRIPTEN__
    return isPageFullscreen();
#endif
    SDL_Point windowSize{0, 0};
    SDL_GetWindowSize(backend_->window.get(), &windowSize.x, &windowSize.y);
    // What a press of F11 would do tells the state it would leave.
    return !FullscreenSwitch::decide(SDL_GetWindowFlags(backend_->window.get()), windowSize,
                                     displaySizeOf(backend_->window.get()), false)
                .enter;
}

void GLView::setFullscreen(bool fullscreen) {
    if (backend_->window == nullptr || fullscreen == isFullscreen()) return;
    backend_->toggleFullscreen();
}

bool GLView::isMinimized() const {
    return backend_->window != nullptr && (SDL_GetWindowFlags(backend_->window.get()) & SDL_WINDOW_MINIMIZED) != 0;
}

Renderer& GLView::getRenderer() { return *backend_->renderer; }

void GLView::present() {
    SdlRenderer& renderer = *backend_->renderer;
    renderer.endFrame();
    if (backend_->offscreenFrame != nullptr) {
        SDL_RenderFlush(backend_->sdlRenderer.get());
        // Nothing is shown, so nothing else makes the driver draw the frame:
        // a software GL then keeps every frame's uploads queued and its
        // memory grows for as long as the frames go on. Waiting for the
        // frame also makes read-backs and memory figures exact.
        if (backend_->finishDriverFrame != nullptr) backend_->finishDriverFrame();
    } else {
        SDL_RenderPresent(backend_->sdlRenderer.get());
    }
    renderer.beginFrame();
}

// --- events ----------------------------------------------------------------

void GLView::pollEvents() {
    if (backend_->window == nullptr) return;
    const Uint32 windowId = SDL_GetWindowID(backend_->window.get());
    backend_->wentAwayInPoll = false;
    backend_->input.start();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            shouldClose_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != windowId) break;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) shouldClose_ = true;
            backend_->handleWindowEvent(event.window.event);
            break;
        case SDL_KEYDOWN:
            // The window's own keys; the game does not see them. In a
            // browser the press has switched already (switchFullscreenOnKey).
            if (isFullscreenKey(event.key.keysym)) {
                if (event.key.repeat == 0 && !IN_BROWSER) backend_->toggleFullscreen();
                break;
            }
            backend_->input.handleKey(event.key);
            break;
        case SDL_KEYUP:
            backend_->input.handleKey(event.key);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            backend_->input.handleController(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also send mouse events; their fingers come below.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                if (down == backend_->mouseDown) break;
                backend_->mouseDown = down;
                dispatchTouch(
                    down ? TouchPhase::BEGAN : TouchPhase::ENDED, 0,
                    backend_->windowToView(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (backend_->mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
                dispatchTouch(
                    TouchPhase::MOVED, 0,
                    backend_->windowToView(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            backend_->handleFinger(event.type, event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
            break;
        default:
            break;
        }
    }
}

void GLView::Backend::handleWindowEvent(Uint8 windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        setAway(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        setAway(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Another window takes the pointer and the keys and the game runs
        // on; a press let go over there never reaches us, so what is held
        // lets go now and nothing keeps walking.
        cancelTouches();
        releaseKeys();
        if (Application* application = Application::getInstance()) application->applicationDidLoseFocus();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SHOW_ALL again for the new size, from the next frame on.
        renderer->beginFrame();
        break;
    default:
        break;
    }
}

void GLView::Backend::setAway(bool nowAway) {
    if (nowAway == away) return;
    away = nowAway;
    if (away) {
        wentAwayInPoll = true;
        cancelTouches();
        releaseKeys();
    }
    Application* application = Application::getInstance();
    if (application == nullptr) return;
    if (away) {
        application->applicationDidEnterBackground();
    } else {
        application->applicationWillEnterForeground();
    }
}

void GLView::Backend::cancelTouches() {
    // A button or finger released while we were away never reports back.
    if (mouseDown) {
        mouseDown = false;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        dispatchTouch(TouchPhase::CANCELLED, 0, windowToView(static_cast<float>(x), static_cast<float>(y)));
    }
    for (const auto& finger : fingers) {
        dispatchTouch(TouchPhase::CANCELLED, finger.second, Vec2());
    }
    fingers.clear();
}

void GLView::Backend::releaseKeys() { input.releaseAll(); }

void GLView::Backend::handleFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window.get(), &windowW, &windowH);
    const Vec2 point = windowToView(x * static_cast<float>(windowW), y * static_cast<float>(windowH));
    auto known = fingers.find(finger);
    if (type == SDL_FINGERDOWN) {
        if (known != fingers.end()) return;
        int id = 1; // the smallest free id; 0 is the mouse
        while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& entry) { return entry.second == id; })) {
            ++id;
        }
        fingers.emplace(finger, id);
        dispatchTouch(TouchPhase::BEGAN, id, point);
        return;
    }
    if (known == fingers.end()) return;
    const int id = known->second;
    if (type == SDL_FINGERUP) {
        fingers.erase(known);
        dispatchTouch(TouchPhase::ENDED, id, point);
    } else {
        dispatchTouch(TouchPhase::MOVED, id, point);
    }
}

void GLView::Backend::toggleFullscreen() {
#ifdef __EMSCRIPTEN__
    // SDL follows the canvas to the screen's size and back as it follows
    // a resized page.
    togglePageFullscreen();
    return;
#endif
    SDL_Point windowSize{0, 0};
    SDL_GetWindowSize(window.get(), &windowSize.x, &windowSize.y);
    const FullscreenSwitch step = FullscreenSwitch::decide(SDL_GetWindowFlags(window.get()), windowSize,
                                                           displaySizeOf(window.get()), maximizedBeforeFullscreen);
    bool switched = true;
    if (step.enter) {
        maximizedBeforeFullscreen = step.noteMaximized;
        switched = SDL_SetWindowFullscreen(window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    } else {
        if (step.adoptFirst) switched = SDL_SetWindowFullscreen(window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        switched = switched && SDL_SetWindowFullscreen(window.get(), 0) == 0;
        if (switched && step.maximizeAfter) SDL_MaximizeWindow(window.get());
        maximizedBeforeFullscreen = false;
    }
    if (!switched) log("GLView: cannot switch fullscreen: %s", SDL_GetError());
    renderer->beginFrame();
}

} // namespace cocos2d
