#include "app/AppDelegate.h"

#include <cstdlib>
#include <string>

#include "base/Language.h"
#include "base/RecordFile.h"
#include "frontend/TitleScene.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"

namespace {

// The smallest window, in window units: a quarter of the design area each
// way, 16:9 like it. SHOW_ALL then never scales the whole area below a
// quarter, where the smallest text (a stage comment, 40 points, kana only)
// is still 10 pixels high; and the window can not crop it.
const cocos2d::Size MIN_WINDOW_SIZE(SCREEN_SIZE.width / 4, SCREEN_SIZE.height / 4);

// The kept window size, or zero when none is kept.
cocos2d::Size keptWindowSize(const PlayerRecord& record) {
    const std::string value = record.setting(PlayerRecord::WINDOW);
    if (value.empty()) return cocos2d::Size::ZERO;
    const std::size_t space = value.find(' ');
    return cocos2d::Size(static_cast<float>(std::atoi(value.substr(0, space).c_str())),
                         static_cast<float>(std::atoi(value.substr(space + 1).c_str())));
}

} // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    RecordFile& record = RecordFile::current();
    if (options_.dataDir.empty()) {
        record.keepNothing();
    } else {
        record.open(options_.dataDir);
    }
    const PlayerRecord& kept = record.record();
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        const cocos2d::Size size = keptWindowSize(kept);
        view = size.width > 0.0f
                   ? cocos2d::GLViewImpl::createWithRect("Puddlestep", cocos2d::Rect(0, 0, size.width, size.height))
                   : cocos2d::GLViewImpl::create("Puddlestep");
        if (view == nullptr) {
            // Without a window there is nothing to run; the application
            // loop ends the program with a failure code.
            cocos2d::log("AppDelegate: the window \"Puddlestep\" could not be opened");
            return false;
        }
        director->setOpenGLView(view);
        if (kept.setting(PlayerRecord::FULLSCREEN) == "1") view->setFullscreen(true);
    }
    if (kept.setting(PlayerRecord::MUTE) == "1") CocosDenshion::SimpleAudioEngine::getInstance()->setMuted(true);
    view->setIcon("icon.png");
    view->setMinFrameSize(MIN_WINDOW_SIZE.width, MIN_WINDOW_SIZE.height);
    director->setAnimationInterval(1.0f / 60.0f);
    Language::start(Language::fromName(kept.setting(PlayerRecord::LANGUAGE)));
    // The title is built before the design resolution is set; it places
    // everything from SCREEN_SIZE, not from the view.
    TitleScene* scene = TitleScene::create();
    view->setDesignResolutionSize(SCREEN_SIZE.width, SCREEN_SIZE.height, cocos2d::ResolutionPolicy::SHOW_ALL);
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    pauseRunningStage();
    cocos2d::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() { cocos2d::Director::getInstance()->startAnimation(); }

void AppDelegate::applicationDidLoseFocus() { pauseRunningStage(); }

// The play scene, running or fading in: a player who looks away during the
// fade comes back to a paused stage, not to one already wet.
void AppDelegate::pauseRunningStage() {
    if (!options_.autopause) return;
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (auto* fade = dynamic_cast<cocos2d::TransitionScene*>(scene)) scene = fade->getInScene();
    auto* play = dynamic_cast<GameScene*>(scene);
    if (play != nullptr && play->gameLayer != nullptr) play->gameLayer->pauseGame();
}

void AppDelegate::applicationWillTerminate() {
    RecordFile& record = RecordFile::current();
    const cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    if (!record.isKeeping() || view == nullptr) return;
    const bool fullscreen = view->isFullscreen();
    record.setSetting(PlayerRecord::FULLSCREEN, fullscreen ? "1" : "0");
    // A fullscreen window's size is the display's: the size to come back to
    // stays the one kept.
    const cocos2d::Size size = view->getWindowSize();
    if (!fullscreen && size.width > 0.0f && size.height > 0.0f) {
        record.setSetting(PlayerRecord::WINDOW, std::to_string(static_cast<int>(size.width)) + " " +
                                                    std::to_string(static_cast<int>(size.height)));
    }
}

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
