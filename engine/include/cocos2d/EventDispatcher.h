#pragma once
#include <map>
#include <set>
#include <vector>

#include "cocos2d/Controller.h"
#include "cocos2d/EventKeyboard.h"
#include "cocos2d/Geometry.h"
#include "cocos2d/RefPtr.h"

namespace cocos2d {

class EngineAccess;
class EventListenerController;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Touch;
namespace testing {
class Headless;
}

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

// What the player went on with last, for prompts that name a key or a button.
enum class InputKind {
    NONE,       // nothing yet
    TOUCH,      // a finger or the mouse
    KEYBOARD,   // a key
    CONTROLLER, // a game controller's button or stick
};

// Delivers touches to listeners in scene-graph order: the listener of the
// node drawn last (on top) first; listeners of one node in the order they
// were added. Visibility does not matter. A listener only hears while its
// node is in the running scene; it goes away when its node is cleaned up.
//
// A touch belongs to the listeners whose `onTouchBegan` returned true; its
// moves and end go to them alone. A touch nobody claims, or one that began
// while the dispatcher was disabled, is forgotten: its moves and end go
// nowhere. While disabled every event is dropped; a touch that ends then is
// forgotten too.
//
// Keys and controller buttons go to every keyboard or controller listener
// in the same order, until one stops the event. A key is held from its
// press to its release and pressed once meanwhile; a press while disabled
// is dropped, and so is the release of a key whose press was dropped. A
// release while disabled lets go of the key unheard.
class EventDispatcher {
public:
    // Holds a reference to the listener until its node is cleaned up.
    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    void addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node);
    void addEventListenerWithSceneGraphPriority(EventListenerController* listener, Node* node);
    void removeEventListener(EventListenerTouchOneByOne* listener);
    void removeEventListener(EventListenerKeyboard* listener);
    void removeEventListener(EventListenerController* listener);
    void removeEventListenersForTarget(Node* node);
    // While disabled (during a transition) touches, keys and buttons are dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The kind of the latest touch that began or key or button pressed,
    // whether or not a listener heard it (a fade drops input).
    InputKind getLastInput() const { return lastInput_; }
    // Listeners of every kind.
    std::size_t getListenerCount() const {
        return listeners_.size() + keyListeners_.size() + controllerListeners_.size();
    }

    // Out of line: the held references need the listener and Touch complete.
    EventDispatcher();
    ~EventDispatcher();

private:
    // Touches come from the view, or from the headless harness in tests.
    friend class EngineAccess;
    friend class testing::Headless;
    // One touch event at `viewPoint`, design points with y down.
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& viewPoint);
    void beginTouch(int touchId, const Vec2& viewPoint);
    void continueTouch(TouchPhase phase, int touchId, const Vec2& viewPoint);
    void forgetTouch(int touchId);
    bool isRegistered(const EventListenerTouchOneByOne* listener) const;
    std::vector<EventListenerTouchOneByOne*> listenersByPriority() const;

    // Keys and controllers come from the view's input router, or from tests.
    void dispatchKey(EventKeyboard::KeyCode key, bool pressed);
    void dispatchControllerKey(Controller& controller, Controller::Key key, bool pressed);
    void dispatchControllerAxis(Controller& controller, Controller::Key axis);
    // Releases every held key and controller button, as if each came up.
    void releaseHeldInput();
    // Releases the buttons `controller` holds; it is going away.
    void forgetController(Controller& controller);
    void sendKey(EventKeyboard::KeyCode key, bool pressed);
    void sendControllerKey(Controller& controller, Controller::Key key, bool pressed);

    // What adding and removing do alike for every kind of listener; `kind`
    // names it in the log. Defined beside their only callers.
    template <class Listener>
    static void addTo(std::vector<RefPtr<Listener>>& list, Listener* listener, Node* node, const char* kind);
    // The listener's reference, taken out of `list`; null when not there.
    template <class Listener>
    static RefPtr<Listener> takeFrom(std::vector<RefPtr<Listener>>& list, Listener* listener);
    template <class Listener>
    void removeAllOf(const std::vector<RefPtr<Listener>>& list, Node* node);

    std::vector<RefPtr<EventListenerTouchOneByOne>> listeners_;
    std::vector<RefPtr<EventListenerKeyboard>> keyListeners_;
    std::vector<RefPtr<EventListenerController>> controllerListeners_;
    std::set<EventKeyboard::KeyCode> heldKeys_;
    // Weak: a controller leaves when it is forgotten.
    std::map<Controller*, std::set<Controller::Key>> heldButtons_;
    std::map<int, RefPtr<Touch>> touches_; // by touch id
    // The listeners that claimed each touch, in the order they claimed it;
    // weak: a listener leaves these lists when it is removed.
    std::map<int, std::vector<EventListenerTouchOneByOne*>> claims_;
    bool enabled_ = true;
    InputKind lastInput_ = InputKind::NONE;
};

} // namespace cocos2d
