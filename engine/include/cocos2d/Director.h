#pragma once
#include <memory>

#include "cocos2d/Geometry.h"
#include "cocos2d/RefPtr.h"

namespace cocos2d {

class ActionManager;
class EngineAccess;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

// Runs one scene at a time and drives the frames. The application loop (or
// a test harness) first lets the view dispatch its pending window and touch
// events (`GLView::pollEvents`), then calls `mainLoop`, which runs in order:
//   1. actions: every running action steps (see ActionManager for when a
//      new action takes its first step);
//   2. updates and timers (see Scheduler);
//   3. scene change: a running transition advances and, once its time is
//      up, hands over to its in-scene; then a scene change asked for since
//      the previous frame takes effect: the old scene is exited, cleaned up
//      and released, the new one entered. A change asked for during a
//      transition waits until the transition has ended and then takes
//      effect in that same step;
//   4. drawing, only when there is a view and drawing is on: a planning
//      pass first goes through what the running scene will draw (both
//      scenes of a transition; see Node::plan) and the texture streamer
//      starts decoding, in the background, the
//      pictures it draws at a size not held yet, and those near the window
//      or that sprites say they will show soon; then the scene is drawn,
//      each draw waiting for its picture, and presented;
//   5. the autorelease pool is drained.
// While the animation is stopped `mainLoop` does nothing.
class Director {
public:
    static Director* getInstance();
    // Ends every scene and frees the director (tests, process exit).
    static void destroyInstance();

    // Enters `scene` at once as the running scene (holds a reference). With
    // a scene already running it acts as `replaceScene`.
    void runWithScene(Scene* scene);
    // Replaces the running scene in the scene-change step of the next frame
    // (holds a reference until then). A TransitionScene takes over the
    // running scene itself. Of several requests before that step the last
    // one wins; the others are cleaned up and released unseen.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    // Seconds between frames (1/60 for 60 frames per second).
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return animationInterval_; }
    // While stopped, the application's loop runs no frame: nothing advances
    // and nothing is drawn. The first frame after a restart has a normal
    // frame time, not the time spent stopped.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    GLView* getOpenGLView() const { return view_.get(); }
    // Holds a reference to the view.
    void setOpenGLView(GLView* view);
    // The design resolution (the whole visible area), in design points:
    // the view's, or 1920 × 1080 while there is no view or its design size
    // has not been set yet.
    Size getWinSize() const;
    Size getVisibleSize() const;

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // One frame with the frame time `dt` in seconds. Where the pictures a
    // frame shows are decoded a slice at a time (a browser), the frame and
    // the world wait for them: until the last is decoded, a call draws
    // nothing and moves nothing.
    void mainLoop(float dt);
    // Frames drawn.
    unsigned long getTotalFrames() const { return totalFrames_; }
    // Asks the application loop to end after this frame.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    ~Director();

private:
    // Tools that only play (the headless harness's stepping without
    // drawing) switch step 4 off; nothing else of a frame changes.
    friend class EngineAccess;
    void setDrawing(bool drawing) { drawing_ = drawing; }

    Director();
    void setNextScene();
    void advanceTransition(float dt);
    // A transition that is done hands its in-scene, already entered, over.
    void finishTransition(Scene* inScene);
    // False when the frame waits for its pictures and was not drawn.
    bool drawScene();
    // Exits (if running) and cleans up a scene, a transition with the scenes
    // it holds, then lets go of the reference handed in.
    void endScene(RefPtr<Scene> scene);
    void purge();

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    RefPtr<GLView> view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    float animationInterval_ = 1.0f / 60.0f;
    bool animating_ = true;
    bool endRequested_ = false;
    bool drawing_ = true;
    bool waitingForPictures_ = false;
    unsigned long totalFrames_ = 0;
};

} // namespace cocos2d
