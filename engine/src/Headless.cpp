#include "cocos2d/testing/Headless.h"

#include <cstdlib>

#include <SDL_image.h>

#include "DefaultDesignSize.h"
#include "EngineShutdown.h"
#include "GLViewBackend.h"
#include "Letterbox.h"
#include "SimpleAudioEngine.h"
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
        return initWithTitle("Headless", frameSize, false) && backend_->enableOffscreenFrame();
    }
    SdlRenderer& renderer() { return *backend_->renderer; }
    SDL_Renderer* sdl() { return backend_->sdlRenderer.get(); }
    SDL_Texture* frame() { return backend_->offscreenFrame.get(); }

protected:
    HeadlessView() = default;
};

// Where a design point (y up) shows in a frame of `width` × `height`.
std::size_t pixelIndex(int width, int height, const Vec2& designPoint) {
    const Letterbox shown = Letterbox::fit(DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, width, height);
    const SDL_Point pixel = shown.pixelAt(designPoint);
    return static_cast<std::size_t>(pixel.y * width + pixel.x) * 4;
}

} // namespace

// --- Image -------------------------------------------------------------------

Color3B Image::colorAt(const Vec2& designPoint) const {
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
    if (!resourceRoot.empty()) FileUtils::getInstance()->setResourceRoot(resourceRoot);
    HeadlessView* view = createWithInit<HeadlessView>(frameSize);
    if (view == nullptr) {
        log("Headless: cannot open a view of %gx%g", static_cast<double>(frameSize.width),
            static_cast<double>(frameSize.height));
        return;
    }
    view->setDesignResolutionSize(DEFAULT_DESIGN_SIZE.width, DEFAULT_DESIGN_SIZE.height, ResolutionPolicy::SHOW_ALL);
    view_ = view;
    Director::getInstance()->setOpenGLView(view);
}

Headless::~Headless() {
    Director::destroyInstance();
    CocosDenshion::SimpleAudioEngine::end();
    releaseEngineCaches();
    view_.reset(); // closes the window
    quitSdl();
}

void Headless::runWithScene(Scene* scene) { Director::getInstance()->runWithScene(scene); }

void Headless::step(int frames, float dt) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        if (view_ != nullptr) view_->pollEvents();
        director->mainLoop(dt);
    }
}

void Headless::touchBegan(const Vec2& designPoint, int touchId) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(
        TouchPhase::BEGAN, touchId, Vec2(designPoint.x, DEFAULT_DESIGN_SIZE.height - designPoint.y));
}

void Headless::touchMoved(const Vec2& designPoint, int touchId) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(
        TouchPhase::MOVED, touchId, Vec2(designPoint.x, DEFAULT_DESIGN_SIZE.height - designPoint.y));
}

void Headless::touchEnded(const Vec2& designPoint, int touchId) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(
        TouchPhase::ENDED, touchId, Vec2(designPoint.x, DEFAULT_DESIGN_SIZE.height - designPoint.y));
}

void Headless::touchCancelled(const Vec2& designPoint, int touchId) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(
        TouchPhase::CANCELLED, touchId, Vec2(designPoint.x, DEFAULT_DESIGN_SIZE.height - designPoint.y));
}

Image Headless::capture() const {
    Image image;
    auto* view = static_cast<HeadlessView*>(view_.get());
    if (view == nullptr || view->frame() == nullptr) return image;
    SDL_QueryTexture(view->frame(), nullptr, nullptr, &image.width, &image.height);
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    // Drawing always ends back on the frame texture, so it is the target here.
    if (SDL_RenderReadPixels(view->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0) {
        log("Headless: cannot read the frame back: %s", SDL_GetError());
        image = Image();
    }
    return image;
}

} // namespace cocos2d::testing
