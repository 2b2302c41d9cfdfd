#pragma once
#include <memory>
#include <string>

#include "cocos2d/Geometry.h"
#include "cocos2d/Ref.h"

namespace cocos2d {

// Bits of the window's OpenGL framebuffer.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

enum class ResolutionPolicy {
    // The whole design area is visible, scaled uniformly, with bars on two
    // sides when the window's shape differs.
    SHOW_ALL,
    // Fills the window, stretching.
    EXACT_FIT,
};

class EngineAccess;
class Renderer;
namespace testing {
class Headless;
}

// The window and its renderer. Touches reach the director's event
// dispatcher in design points. The left mouse button is touch 0; touch
// screen fingers are further touches. F11 and Alt+Return toggle fullscreen
// (also when the window manager made it fullscreen); leaving returns to a
// maximised window if it was one. Minimising or hiding the window sends the
// application to the background; losing the focus does not, it only cancels
// the touches held.
class GLView : public Ref {
public:
    // Applies to views created afterwards.
    static void setGLContextAttrs(GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    // The window's drawable size in pixels.
    Size getFrameSize() const;
    void setFrameSize(float width, float height);
    // The window can not be made smaller than this (window units: pixels,
    // or the desktop's scaled units on a high-density display).
    void setMinFrameSize(float width, float height);
    Size getMinFrameSize() const;
    // The window's size in window units, as the desktop reports it.
    Size getWindowSize() const;
    // Fullscreen as F11 makes it, or as the window manager did (a window
    // covering its whole display); setting it is F11 when it differs.
    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);
    // The window's icon, an image file under the resource folder; a
    // missing or broken file is reported and the icon left as it was.
    void setIcon(const std::string& filename);

    ~GLView() override;

protected:
    GLView();
    bool initWithTitle(const std::string& title, const Size& frameSize, bool visible);

    // The SDL side (window, renderer, input state), defined among the
    // engine's private sources.
    struct Backend;
    std::unique_ptr<Backend> backend_;
    Size designSize_;
    bool shouldClose_ = false;

private:
    // Driven by the application loop, the director and the headless harness.
    friend class EngineAccess;
    friend class testing::Headless;
    // Dispatches pending window and input events.
    void pollEvents();
    bool windowShouldClose() const { return shouldClose_; }
    bool isMinimized() const;
    Renderer& getRenderer();
    void present();
};

} // namespace cocos2d
