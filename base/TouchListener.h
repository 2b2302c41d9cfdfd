#pragma once
#include "base/Common.h"

// How every screen's layer takes touches: one one-by-one listener that
// swallows the touches it claims, ordered by the layer's place in the scene
// graph, and routes began, moved and ended to the layer's own handlers.
class TouchListener {
public:
    // Registers the listener for `layer`; the dispatcher drops it when the
    // layer is cleaned up or freed. Returns it so that a layer may route
    // more. Weak: owned by the event dispatcher.
    static cocos2d::EventListenerTouchOneByOne* attachTo(cocos2d::Layer* layer);

    TouchListener() = delete;
};
