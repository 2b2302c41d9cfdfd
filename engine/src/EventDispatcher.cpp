/*
 * Routes touch, keyboard and game-controller input to listeners that were added against scene
 * nodes, so that the listener whose node is drawn last hears first. Listeners sit in three lists
 * of RefPtr, and each one's node_ names its node and also marks it as added. On its BEGAN phase a
 * touch is offered to listeners by priority. Those whose onTouchBegan returns true become its
 * claimers in claims_, and only they get its MOVED, ENDED and CANCELLED phases. Keys and
 * controller buttons are tracked as held, so that a release goes out only for a press that went
 * out, and releaseHeldInput can release them all at once.
 */
#include "cocos2d/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "EngineAccess.h"
#include "cocos2d/Director.h"
#include "cocos2d/Event.h"
#include "cocos2d/EventListenerController.h"
#include "cocos2d/EventListenerKeyboard.h"
#include "cocos2d/EventListenerTouchOneByOne.h"
#include "cocos2d/Log.h"
#include "cocos2d/Node.h"
#include "cocos2d/Scene.h"
#include "cocos2d/Touch.h"
#include "cocos2d/TransitionScene.h"
#include "cocos2d/Vector.h"

namespace cocos2d {

namespace {
using DrawOrder = std::unordered_map<const Node*, std::size_t>;

// Numbers the nodes in the order `Node::visit` draws them.
void numberInDrawOrder(Node* node, DrawOrder& order) {
    // Sorting first puts the children in draw order. Children with a local Z below 0 are drawn
    // before their parent. Example: leaf children at Z -1, 0 and 2 are numbered 0, 2 and 3, and
    // the parent gets 1.
    EngineAccess::sortAllChildren(*node);
    const Vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) numberInDrawOrder(children.at(i), order);
    // The number is the map's size before this node is inserted, so numbers run from 0 in visiting
    // order.
    const std::size_t number = order.size();
    order[node] = number;
    for (; i < children.size(); ++i) numberInDrawOrder(children.at(i), order);
}

void numberScene(Scene* scene, DrawOrder& order) {
    if (scene == nullptr) return;
    // For a transition, the out scene is numbered first, then the in scene, then the transition
    // itself, so the transition's own nodes rank highest.
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        numberScene(transition->getOutScene(), order);
        numberScene(transition->getInScene(), order);
    }
    numberInDrawOrder(scene, order);
}

// Calls `callback` with `node` kept alive through it: a touch callback may
// remove its own node.
template <class Callback>
auto withNodeAlive(Node* node, Callback&& callback) {
    // The RefPtr holds a reference until the callback returns, so the node is not freed while its
    // own callback runs.
    const RefPtr<Node> keepAlive(node);
    return callback();
}

template <class Listener>
bool holds(const std::vector<RefPtr<Listener>>& listeners, const Listener* listener) {
    return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
}

// The listeners, the one whose node is drawn last first.
template <class Listener>
std::vector<Listener*> byPriority(const std::vector<RefPtr<Listener>>& listeners) {
    DrawOrder order;
    numberScene(Director::getInstance()->getRunningScene(), order);
    // A listener whose node is not in the running scene ranks -1, so it sorts after every drawn
    // node.
    auto rank = [&order](const Listener* listener) -> long {
        auto it = order.find(listener->getAssociatedNode());
        return it == order.end() ? -1 : static_cast<long>(it->second);
    };
    std::vector<Listener*> sorted;
    sorted.reserve(listeners.size());
    for (const RefPtr<Listener>& listener : listeners) sorted.push_back(listener.get());
    // Sorted from highest rank down; stable, so listeners on the same node keep the order they
    // were added in. Example: ranks 3, -1, 5 become 5, 3, -1.
    std::stable_sort(sorted.begin(), sorted.end(), [&rank](const auto* a, const auto* b) { return rank(a) > rank(b); });
    return sorted;
}

// Calls `call` for every listener whose node runs, in priority order, until
// one stops `event`. A callback may remove listeners, its own included.
template <class Listener, class Call>
void broadcast(const std::vector<RefPtr<Listener>>& listeners, Event& event, Call call) {
    Vector<Listener*> ordered; // keeps each alive through its callback
    for (Listener* listener : byPriority(listeners)) ordered.pushBack(listener);
    for (Listener* listener : ordered) {
        Node* node = listener->getAssociatedNode();
        // Checked just before each call, because an earlier callback may have removed this
        // listener or taken its node off the stage. A skipped listener does not end the loop.
        if (!holds(listeners, listener) || node == nullptr || !node->isRunning()) continue;
        withNodeAlive(node, [&] { call(*listener); });
        if (event.isStopped()) break;
    }
}

} // namespace

EventDispatcher::EventDispatcher() = default;

// Each node_ is cleared before the dispatcher's reference is dropped, so a listener that outlives
// the dispatcher no longer counts as added.
EventDispatcher::~EventDispatcher() {
    for (RefPtr<EventListenerTouchOneByOne>& listener : listeners_) {
        listener->node_ = nullptr;
        listener.reset();
    }
    for (RefPtr<EventListenerKeyboard>& listener : keyListeners_) {
        listener->node_ = nullptr;
        listener.reset();
    }
    for (RefPtr<EventListenerController>& listener : controllerListeners_) {
        listener->node_ = nullptr;
        listener.reset();
    }
    // The touches go with the map, after the listeners.
}

template <class Listener>
void EventDispatcher::addTo(std::vector<RefPtr<Listener>>& list, Listener* listener, Node* node, const char* kind) {
    // A null listener or node is logged and ignored.
    if (listener == nullptr || node == nullptr) {
        log("cocos2d: addEventListenerWithSceneGraphPriority needs a listener and a node");
        return;
    }
    // A non-null node_ means the listener is already in a list. Refusing it here keeps each
    // listener in at most one entry.
    if (listener->node_ != nullptr) {
        log("cocos2d: a %s listener can be added once only", kind);
        return;
    }
    listener->node_ = node;
    list.emplace_back(listener);
}

template <class Listener>
RefPtr<Listener> EventDispatcher::takeFrom(std::vector<RefPtr<Listener>>& list, Listener* listener) {
    auto it = std::find(list.begin(), list.end(), listener);
    if (it == list.end()) return {};
    // Moved out before the erase, so the caller holds the reference; an unlisted listener gives an
    // empty RefPtr.
    RefPtr<Listener> removed = std::move(*it);
    list.erase(it);
    return removed;
}

template <class Listener>
void EventDispatcher::removeAllOf(const std::vector<RefPtr<Listener>>& list, Node* node) {
    // Collected first: removing changes the list.
    std::vector<Listener*> doomed;
    for (const RefPtr<Listener>& listener : list) {
        // A listener is removed only if its node is exactly this node; listeners on the node's
        // children stay.
        if (listener->node_ == node) doomed.push_back(listener.get());
    }
    for (Listener* listener : doomed) removeEventListener(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node) {
    addTo(listeners_, listener, node, "touch");
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node) {
    addTo(keyListeners_, listener, node, "keyboard");
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerController* listener, Node* node) {
    addTo(controllerListeners_, listener, node, "controller");
}

// Removing a listener that is not listed does nothing, and its node_ is left as it is.
void EventDispatcher::removeEventListener(EventListenerKeyboard* listener) {
    const RefPtr<EventListenerKeyboard> removed = takeFrom(keyListeners_, listener); // let go last
    if (removed != nullptr) listener->node_ = nullptr;
}

void EventDispatcher::removeEventListener(EventListenerController* listener) {
    const RefPtr<EventListenerController> removed = takeFrom(controllerListeners_, listener); // let go last
    if (removed != nullptr) listener->node_ = nullptr;
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
    const RefPtr<EventListenerTouchOneByOne> removed = takeFrom(listeners_, listener); // let go last
    if (removed == nullptr) return;
    // The listener is also dropped from every touch's claimers, so it gets no later phase of a
    // touch it claimed. A claim list that empties here stays in claims_ until that touch is
    // forgotten.
    for (auto& [id, claimers] : claims_)
        claimers.erase(std::remove(claimers.begin(), claimers.end(), listener), claimers.end());
    listener->node_ = nullptr;
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    removeAllOf(listeners_, node);
    removeAllOf(keyListeners_, node);
    removeAllOf(controllerListeners_, node);
}

bool EventDispatcher::isRegistered(const EventListenerTouchOneByOne* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

std::vector<EventListenerTouchOneByOne*> EventDispatcher::listenersByPriority() const { return byPriority(listeners_); }

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& viewPoint) {
    // BEGAN goes to beginTouch; every other phase goes to continueTouch.
    if (phase == TouchPhase::BEGAN) {
        beginTouch(touchId, viewPoint);
    } else {
        continueTouch(phase, touchId, viewPoint);
    }
}

void EventDispatcher::beginTouch(int touchId, const Vec2& viewPoint) {
    // lastInput_ is set even while input is disabled.
    lastInput_ = InputKind::TOUCH;
    forgetTouch(touchId); // a touch whose end never came
    // While disabled no Touch is made, so continueTouch finds nothing for this id and drops its
    // later phases.
    if (!enabled_) return;
    Touch* touch = Touch::create(touchId);
    touches_[touchId] = touch;
    touch->setTouchInfo(viewPoint, true);

    Event event(Event::Type::TOUCH);
    Vector<EventListenerTouchOneByOne*> ordered; // keeps each alive through its callback
    for (EventListenerTouchOneByOne* listener : listenersByPriority()) ordered.pushBack(listener);
    for (EventListenerTouchOneByOne* listener : ordered) {
        // isRegistered is checked again because an earlier callback may have removed this
        // listener. Listeners without onTouchBegan are skipped.
        if (!isRegistered(listener) || !listener->onTouchBegan || !listener->node_->isRunning()) continue;
        const bool claimed = withNodeAlive(listener->node_, [&] { return listener->onTouchBegan(touch, &event); });
        // A listener that removes itself inside onTouchBegan claims nothing, even if it returned
        // true. A swallowing claimer ends the offer, so listeners below it never see the touch.
        if (claimed && isRegistered(listener)) {
            claims_[touchId].push_back(listener);
            if (listener->swallow_) break;
        }
        if (event.isStopped()) break;
    }
    // With no claimer the touch is dropped at once, and continueTouch ignores its later phases.
    if (claims_[touchId].empty()) forgetTouch(touchId);
}

void EventDispatcher::continueTouch(TouchPhase phase, int touchId, const Vec2& viewPoint) {
    auto found = touches_.find(touchId);
    // An unknown id is a touch that never began here, was not claimed, or has already ended.
    if (found == touches_.end()) return;
    const RefPtr<Touch> touch = found->second; // kept through its end
    // While disabled no listener hears the phase, but an ENDED or CANCELLED phase still forgets
    // the touch.
    if (enabled_) {
        touch->setTouchInfo(viewPoint, false);
        Event event(Event::Type::TOUCH);
        Vector<EventListenerTouchOneByOne*> claimers;
        // The claimers are copied because a callback may remove listeners, which erases them from
        // claims_.
        for (EventListenerTouchOneByOne* listener : claims_[touchId]) claimers.pushBack(listener);
        for (EventListenerTouchOneByOne* listener : claimers) {
            if (!isRegistered(listener) || !listener->node_->isRunning()) continue;
            // Any phase other than MOVED and ENDED goes to onTouchCancelled.
            const auto& callback = phase == TouchPhase::MOVED   ? listener->onTouchMoved
                                   : phase == TouchPhase::ENDED ? listener->onTouchEnded
                                                                : listener->onTouchCancelled;
            if (!callback) continue;
            withNodeAlive(listener->node_, [&] { callback(touch.get(), &event); });
        }
    }
    if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) forgetTouch(touchId);
}

void EventDispatcher::forgetTouch(int touchId) {
    claims_.erase(touchId);
    touches_.erase(touchId);
}

// --- keys and controllers ------------------------------------------------------

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode key, bool pressed) {
    // A press is sent only while enabled and only if the key is not held already. A release is
    // sent only for a held key, so a press dropped while disabled also drops its release.
    if (pressed) {
        lastInput_ = InputKind::KEYBOARD;
        if (!enabled_ || !heldKeys_.insert(key).second) return; // dropped, or held already
        sendKey(key, true);
        return;
    }
    // A release that comes while disabled still clears the key from heldKeys_ but reaches no
    // listener.
    if (heldKeys_.erase(key) == 0) return; // its press was dropped
    if (enabled_) sendKey(key, false);
}

void EventDispatcher::sendKey(EventKeyboard::KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    broadcast(keyListeners_, event, [&](EventListenerKeyboard& listener) {
        const auto& callback = pressed ? listener.onKeyPressed : listener.onKeyReleased;
        if (callback) callback(key, &event);
    });
}

void EventDispatcher::dispatchControllerKey(Controller& controller, Controller::Key key, bool pressed) {
    if (pressed) {
        lastInput_ = InputKind::CONTROLLER;
        // The short-circuit returns before heldButtons_[&controller] runs, so a controller gets an
        // entry only once one of its presses has been sent.
        if (!enabled_ || !heldButtons_[&controller].insert(key).second) return;
        sendControllerKey(controller, key, true);
        return;
    }
    auto held = heldButtons_.find(&controller);
    // An entry whose set empties here stays in heldButtons_ until forgetController erases it.
    if (held == heldButtons_.end() || held->second.erase(key) == 0) return;
    if (enabled_) sendControllerKey(controller, key, false);
}

void EventDispatcher::sendControllerKey(Controller& controller, Controller::Key key, bool pressed) {
    Event event(Event::Type::GAME_CONTROLLER);
    broadcast(controllerListeners_, event, [&](EventListenerController& listener) {
        const auto& callback = pressed ? listener.onKeyDown : listener.onKeyUp;
        if (callback) callback(&controller, key, &event);
    });
}

void EventDispatcher::dispatchControllerAxis(Controller& controller, Controller::Key axis) {
    // Axis events are not tracked as held; they are simply sent while enabled.
    if (!enabled_) return;
    Event event(Event::Type::GAME_CONTROLLER);
    broadcast(controllerListeners_, event, [&](EventListenerController& listener) {
        if (listener.onAxisEvent) listener.onAxisEvent(&controller, axis, &event);
    });
}

void EventDispatcher::releaseHeldInput() {
    // Copied because dispatchKey erases from heldKeys_ during the loop. While disabled the keys
    // are cleared without a release being sent.
    const std::set<EventKeyboard::KeyCode> keys = heldKeys_;
    for (EventKeyboard::KeyCode key : keys) dispatchKey(key, false);
    std::vector<Controller*> controllers;
    // Collected first, because forgetController erases from heldButtons_.
    for (const auto& entry : heldButtons_) controllers.push_back(entry.first);
    for (Controller* controller : controllers) forgetController(*controller);
}

void EventDispatcher::forgetController(Controller& controller) {
    // Each held button gets a release, and then the controller's entry goes, so no pointer to it
    // stays in heldButtons_.
    auto held = heldButtons_.find(&controller);
    if (held == heldButtons_.end()) return;
    const std::set<Controller::Key> buttons = held->second;
    for (Controller::Key key : buttons) dispatchControllerKey(controller, key, false);
    heldButtons_.erase(&controller);
}

} // namespace cocos2d
