#pragma once
#include <functional>

#include "cocos2d/EventKeyboard.h"
#include "cocos2d/Macros.h"
#include "cocos2d/Ref.h"

namespace cocos2d {

class Node;

// Hears keys while its node is in the running scene. A press is reported
// once however long the key is held (the system's auto-repeat is no new
// press); its release follows when the key comes up, or when the window
// loses the focus. Every listener hears every key, the node drawn last
// first, unless one stops the event.
class EventListenerKeyboard : public Ref {
public:
    CREATE_FUNC(EventListenerKeyboard)
    bool init() { return true; }

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    // The node whose place in the scene graph orders this listener; weak.
    Node* getAssociatedNode() const { return node_; }

protected:
    EventListenerKeyboard() = default;

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
};

} // namespace cocos2d
