#pragma once
// Looks at the running game without changing it: the running scene and its
// layers, the fade of a scene change and where it leads, the size of the
// node tree, and how often a sound effect was asked for.
#include <string>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"

namespace testsupport {

// The first child of `parent` of type T, or null (also for a null parent).
template <class T>
T* findChild(cocos2d::Node* parent) {
    if (parent == nullptr) return nullptr;
    for (cocos2d::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// The running scene as T; null during a fade or while another screen runs.
template <class T>
T* running() {
    return dynamic_cast<T*>(cocos2d::Director::getInstance()->getRunningScene());
}

// The first child of the running scene of type T, or null.
template <class T>
T* runningLayer() {
    return findChild<T>(cocos2d::Director::getInstance()->getRunningScene());
}

// The running fade, once a scene change through one has begun.
inline cocos2d::TransitionFade* runningFade() { return running<cocos2d::TransitionFade>(); }

// The scene a running fade leads to, as T (null when there is none).
template <class T>
T* fadeTarget() {
    cocos2d::TransitionFade* fade = runningFade();
    return fade == nullptr ? nullptr : dynamic_cast<T*>(fade->getInScene());
}

// Nodes in the tree under `node`, `node` included.
inline long countNodes(const cocos2d::Node* node) {
    if (node == nullptr) return 0;
    long count = 1;
    for (const cocos2d::Node* child : node->getChildren()) count += countNodes(child);
    return count;
}

// How often the effect `path` was asked to play, with or without a device.
inline unsigned int effectPlays(const std::string& path) {
    return CocosDenshion::SimpleAudioEngine::getInstance()->getEffectPlayCount(path);
}

inline unsigned int buttonSounds() { return effectPlays("Music/button.mp3"); }

} // namespace testsupport
