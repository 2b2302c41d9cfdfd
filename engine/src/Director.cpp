#include "cocos2d/Director.h"

#include <utility>

#include "DefaultDesignSize.h"
#include "DirectorAccess.h"
#include "EngineAccess.h"
#include "Renderer.h"
#include "TextureStreamer.h"
#include "TimeTolerance.h"
#include "cocos2d/ActionManager.h"
#include "cocos2d/AutoreleasePool.h"
#include "cocos2d/EventDispatcher.h"
#include "cocos2d/GLView.h"
#include "cocos2d/Log.h"
#include "cocos2d/Scene.h"
#include "cocos2d/Scheduler.h"
#include "cocos2d/TextureCache.h"
#include "cocos2d/TransitionScene.h"

namespace cocos2d {

namespace {
Director* instance = nullptr;
} // namespace

Director* existingDirector() { return instance; }

Director* Director::getInstance() {
    if (instance == nullptr) instance = new Director();
    return instance;
}

void Director::destroyInstance() {
    if (instance == nullptr) {
        AutoreleasePool::getInstance().clear();
        return;
    }
    instance->purge();
    // Objects freed from here on find no director and leave it alone.
    Director* director = instance;
    instance = nullptr;
    delete director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

void Director::purge() {
    // Moved out first: while a scene ends, the director holds it no more.
    endScene(std::move(nextScene_));
    endScene(std::move(runningScene_));
    // What no scene held: actions on loose nodes, timers of nodes never added.
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    AutoreleasePool::getInstance().clear();
    view_.reset();
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::getInstance().clear();
}

// By value on purpose: the caller hands over its reference (its member is
// empty before the scene's exit code runs) and the scene goes at the return.
void Director::endScene(RefPtr<Scene> scene) { // NOLINT(performance-unnecessary-value-param)
    if (scene == nullptr) return;
    if (auto* transition = dynamic_cast<TransitionScene*>(scene.get())) {
        for (Scene* part : {transition->outScene_.get(), transition->inScene_.get()}) {
            if (part == nullptr) continue;
            if (part->isRunning()) part->onExit();
            part->cleanup();
        }
    }
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

// --- scenes ---------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        log("cocos2d: runWithScene with a null scene ignored");
        return;
    }
    if (runningScene_ != nullptr || nextScene_ != nullptr) {
        log("cocos2d: runWithScene while a scene runs; replacing it");
        replaceScene(scene);
        return;
    }
    runningScene_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        log("cocos2d: replaceScene with a null scene ignored");
        return;
    }
    if (scene == nextScene_ || scene == runningScene_) return;
    endScene(std::exchange(nextScene_, RefPtr<Scene>(scene)));
}

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(nextScene_);
    if (next == runningScene_) return; // the in-scene of a transition that just ended
    if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
        // The transition takes over the running scene, which keeps running.
        transition->outScene_ = std::move(runningScene_);
        runningScene_ = std::move(next);
        transition->onEnter();
        if (transition->getProgress() >= 1.0f) finishTransition(transition->getInScene());
        return;
    }
    endScene(std::move(runningScene_));
    runningScene_ = std::move(next);
    runningScene_->onEnter();
    TextureCache::getInstance().removeUnusedTextures(); // what only the old scene drew
}

void Director::advanceTransition(float dt) {
    auto* transition = dynamic_cast<TransitionScene*>(runningScene_.get());
    if (transition == nullptr) return;
    transition->tick(dt);
    if (transition->getProgress() >= 1.0f) finishTransition(transition->getInScene());
}

void Director::finishTransition(Scene* inScene) {
    auto* transition = dynamic_cast<TransitionScene*>(runningScene_.get());
    if (transition == nullptr || inScene == nullptr || transition->getInScene() != inScene) {
        log("cocos2d: finishTransition without that transition running ignored");
        return;
    }
    Scene* out = transition->outScene_.get();
    if (out != nullptr && out != inScene) { // a fade into the scene already shown keeps it
        if (out->isRunning()) out->onExit();
        out->cleanup();
    }
    // The in-scene was entered when the transition started.
    RefPtr<Scene> ended = std::exchange(runningScene_, RefPtr<Scene>(inScene));
    transition->onExit();
    transition->cleanup(); // lets go of the in- and the out-scene
    ended.reset();
    TextureCache::getInstance().removeUnusedTextures(); // what only the out-scene drew
    eventDispatcher_->setEnabled(true);
}

// --- frames -----------------------------------------------------------------

void Director::setAnimationInterval(float seconds) {
    if (seconds > 0.0f) animationInterval_ = seconds;
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() { animating_ = true; }

void Director::mainLoop(float dt) {
    if (!animating_) return;
    // A frame waiting for its pictures has moved the world already: it is
    // drawn as it would have been, and the time waited is no one's.
    if (!waitingForPictures_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
        if (dynamic_cast<TransitionScene*>(runningScene_.get()) != nullptr) advanceTransition(dt);
        if (nextScene_ != nullptr && dynamic_cast<TransitionScene*>(runningScene_.get()) == nullptr) setNextScene();
    }
    waitingForPictures_ = !drawScene();
    AutoreleasePool::getInstance().clear();
    if (waitingForPictures_) return;
    ++totalFrames_;
    if (TextureStreamer* streamer = TextureStreamer::running()) streamer->framePassed();
}

bool Director::drawScene() {
    if (view_ == nullptr || !drawing_) return true;
    // Until every picture is there the screen keeps the last frame: never a
    // frame with a picture missing.
    if (runningScene_ != nullptr && !EngineAccess::planDecoding(*view_, *runningScene_)) return false;
    Renderer& renderer = EngineAccess::getRenderer(*view_);
    renderer.clear(Color3B::BLACK);
    if (runningScene_ != nullptr) EngineAccess::visit(*runningScene_, renderer, Transform{}, 1.0f);
    EngineAccess::present(*view_);
    return true;
}

// --- view -------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) { view_ = view; }

Size Director::getWinSize() const {
    if (view_ != nullptr) {
        const Size& design = view_->getDesignResolutionSize();
        if (design.width > 0.0f && design.height > 0.0f) return design;
    }
    return DEFAULT_DESIGN_SIZE;
}

Size Director::getVisibleSize() const { return getWinSize(); }

} // namespace cocos2d
