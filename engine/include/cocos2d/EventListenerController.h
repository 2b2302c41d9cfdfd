#pragma once
#include <functional>

#include "cocos2d/Controller.h"
#include "cocos2d/Event.h"
#include "cocos2d/Macros.h"
#include "cocos2d/Ref.h"

namespace cocos2d {

class Node;

// Hears every game controller while its node is in the running scene:
// buttons (the left stick's left and right among them) pressed and
// released, and the axes as they move. A release also comes when the
// controller is unplugged or the window loses the focus. Every listener
// hears every event, the node drawn last first, unless one stops it.
class EventListenerController : public Ref {
public:
    CREATE_FUNC(EventListenerController)
    bool init() { return true; }

    // The controller is the engine's, valid through the call only.
    std::function<void(Controller*, Controller::Key, Event*)> onKeyDown;
    std::function<void(Controller*, Controller::Key, Event*)> onKeyUp;
    // Read the new value with Controller::getAxisValue.
    std::function<void(Controller*, Controller::Key, Event*)> onAxisEvent;

    // The node whose place in the scene graph orders this listener; weak.
    Node* getAssociatedNode() const { return node_; }

protected:
    EventListenerController() = default;

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
};

} // namespace cocos2d
