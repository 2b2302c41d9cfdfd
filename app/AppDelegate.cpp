#include "app/AppDelegate.h"

#include "base/Language.h"
#include "frontend/TitleScene.h"

namespace {

// The smallest window, in window units: a quarter of the design area each
// way, 16:9 like it. SHOW_ALL then never scales the whole area below a
// quarter, where the smallest text (a stage comment, 40 points, kana only)
// is still 10 pixels high; and the window can not crop it.
const cocos2d::Size MIN_WINDOW_SIZE(SCREEN_SIZE.width / 4, SCREEN_SIZE.height / 4);

} // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        view = cocos2d::GLViewImpl::create("Puddlestep");
        if (view == nullptr) {
            // Without a window there is nothing to run; the application
            // loop ends the program with a failure code.
            cocos2d::log("AppDelegate: the window \"Puddlestep\" could not be opened");
            return false;
        }
        director->setOpenGLView(view);
    }
    view->setIcon("icon.png");
    view->setMinFrameSize(MIN_WINDOW_SIZE.width, MIN_WINDOW_SIZE.height);
    director->setAnimationInterval(1.0f / 60.0f);
    Language::start();
    // The title is built before the design resolution is set; it places
    // everything from SCREEN_SIZE, not from the view.
    TitleScene* scene = TitleScene::create();
    view->setDesignResolutionSize(SCREEN_SIZE.width, SCREEN_SIZE.height, cocos2d::ResolutionPolicy::SHOW_ALL);
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { cocos2d::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { cocos2d::Director::getInstance()->startAnimation(); }

void AppDelegate::initGLContextAttrs() {
    cocos2d::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    cocos2d::GLView::setGLContextAttrs(attrs);
}
