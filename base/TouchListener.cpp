/*
 * Wires a layer to one swallowing one-by-one touch listener that routes began, moved and ended to
 * the layer's handlers, registered with scene-graph priority on the director's dispatcher.
 */
#include "base/TouchListener.h"

cocos2d::EventListenerTouchOneByOne* TouchListener::attachTo(cocos2d::Layer* layer) {
    auto* listener = cocos2d::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = CC_CALLBACK_2(cocos2d::Layer::onTouchBegan, layer);
    listener->onTouchMoved = CC_CALLBACK_2(cocos2d::Layer::onTouchMoved, layer);
    listener->onTouchEnded = CC_CALLBACK_2(cocos2d::Layer::onTouchEnded, layer);
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}
