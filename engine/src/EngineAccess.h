#pragma once
#include <memory>
#include <string>

#include "cocos2d/Director.h"
#include "cocos2d/EventDispatcher.h"
#include "cocos2d/GLView.h"
#include "cocos2d/Node.h"
#include "cocos2d/Texture2D.h"

struct SDL_Window;

namespace cocos2d {

class FramePlan;
class Renderer;

// The way in to the members of public engine classes that only the engine
// may use: drawing the node tree, driving the view, feeding touches in and
// reaching a texture's backend. The public headers keep those members
// private or protected and name this class a friend; it lives with the
// private sources, so the game cannot reach it. The engine's own tests and
// the benchmarks, which build against these sources, use it too.
class EngineAccess {
public:
    EngineAccess() = delete;

    // --- node tree ------------------------------------------------------
    // Draws `node`'s subtree; see Node::visit.
    static void visit(Node& node, Renderer& renderer, const Transform& parentTransform, float parentOpacity) {
        node.visit(renderer, parentTransform, parentOpacity);
    }
    // Writes down what drawing `node`'s subtree will draw; see Node::plan.
    static void plan(Node& node, FramePlan& plan, const Transform& parentTransform) {
        node.plan(plan, parentTransform);
    }
    // Puts `node`'s children in drawing order.
    static void sortAllChildren(Node& node) { node.sortAllChildren(); }

    // --- view: what the application loop and the director drive ----------
    static void pollEvents(GLView& view) { view.pollEvents(); }
    static bool windowShouldClose(const GLView& view) { return view.windowShouldClose(); }
    static bool isMinimized(const GLView& view) { return view.isMinimized(); }
    // The window went to the background during the last poll, even if it
    // came back in the same poll.
    static bool wentAwayInLastPoll(const GLView& view);
    static Renderer& getRenderer(GLView& view) { return view.getRenderer(); }
    static void present(GLView& view) { view.present(); }
    // Plans the drawing of `scene` on `view` and hands the plan to the
    // texture streamer, which starts decoding, in the background, the
    // pictures the frame will need; see FramePlan. Without workers (a
    // browser), it decodes a slice of them here: false while some are still
    // to come, and the frame must wait.
    static bool planDecoding(GLView& view, Node& scene);

    // --- director -------------------------------------------------------
    // Off: frames run every step but the drawing (see Director).
    static void setDrawing(Director& director, bool drawing) { director.setDrawing(drawing); }

    // --- touches --------------------------------------------------------
    // One touch event at `viewPoint`, design points with y down.
    static void dispatchTouch(EventDispatcher& dispatcher, TouchPhase phase, int touchId, const Vec2& viewPoint) {
        dispatcher.dispatchTouch(phase, touchId, viewPoint);
    }

    // --- keys and controllers -------------------------------------------
    static void dispatchKey(EventDispatcher& dispatcher, EventKeyboard::KeyCode key, bool pressed) {
        dispatcher.dispatchKey(key, pressed);
    }
    static void dispatchControllerKey(EventDispatcher& dispatcher, Controller& controller, Controller::Key key,
                                      bool pressed) {
        dispatcher.dispatchControllerKey(controller, key, pressed);
    }
    static void dispatchControllerAxis(EventDispatcher& dispatcher, Controller& controller, Controller::Key axis) {
        dispatcher.dispatchControllerAxis(controller, axis);
    }
    static void releaseHeldInput(EventDispatcher& dispatcher) { dispatcher.releaseHeldInput(); }
    static void forgetController(EventDispatcher& dispatcher, Controller& controller) {
        dispatcher.forgetController(controller);
    }
    // The SDL window behind a view, for events that name it.
    static SDL_Window* sdlWindow(GLView& view);

    // --- textures -------------------------------------------------------
    static Texture2D::Backend* backend(const Texture2D& texture) { return texture.backend(); }
    // An autoreleased texture over `backend`; `path` "" for a rendered text.
    // Out of line, where the backend is complete.
    static Texture2D* createTexture(std::unique_ptr<Texture2D::Backend> backend, const Size& size,
                                    const std::string& path);
};

} // namespace cocos2d
