/*
 * The scene-graph node: a tree of children kept in z-order, a local transform, and links to the
 * director's scheduler, action manager and event dispatcher. Adding a child to a running parent
 * calls its onEnter, which resumes its timers and actions and enters its own children. Removal
 * runs onExit and, when asked, cleanup, which drops actions, timers and listeners down the
 * subtree. visit and plan walk the tree each frame: they sort the children lazily, then handle
 * those below z-order 0, then the node itself, then the rest.
 */
#include "cocos2d/Node.h"

#include <algorithm>

#include "DirectorAccess.h"
#include "Renderer.h"
#include "cocos2d/Action.h"
#include "cocos2d/ActionManager.h"
#include "cocos2d/Director.h"
#include "cocos2d/EventDispatcher.h"
#include "cocos2d/Log.h"
#include "cocos2d/RefPtr.h"
#include "cocos2d/Scheduler.h"

namespace cocos2d {

namespace {
// Ties between equal z-orders are broken by this global arrival counter.
unsigned long nextOrderOfArrival = 1;

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actionManager() { return *Director::getInstance()->getActionManager(); }
} // namespace

Node::Node() = default;

Node::~Node() {
    // Each child gets a null parent so that none keeps a pointer to this node once it is gone.
    for (Node* child : children_) child->setParent(nullptr);
    // A node freed without cleanup (never added, or dropped by its last
    // owner) must not leave timers or listeners pointing at it.
    if (Director* director = existingDirector()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

bool Node::init() { return true; }

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child != nullptr ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        log("cocos2d: addChild with a null child ignored");
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) {
        log("cocos2d: addChild with a null child ignored");
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

// The shared tail of the addChild overloads. It stamps a fresh arrival number so the child sorts
// after its existing equals, marks the order for the next sort, and enters the child at once if
// this node is already running.
void Node::insertChild(Node* child, int localZOrder) {
    if (child->parent_ != nullptr || child == this) {
        log("cocos2d: addChild of a node that already has a parent ignored");
        return;
    }
    children_.pushBack(child);
    child->setParent(this);
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenDirty_ = true;
    if (running_) child->onEnter();
}

// A null child, or one whose parent is another node, is ignored, so a repeated removal does
// nothing.
void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) return;
    // Keep the child alive through its own onExit and cleanup.
    const RefPtr<Node> keepAlive(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    children_.eraseObject(child);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// The list is swapped out first, so callbacks during onExit or cleanup already see this node
// without children. Each old child is exited, cleaned up if asked, and given a null parent.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    Vector<Node*> old;
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
    }
}

// A linear scan in the current order. With duplicate tags the first match wins, and which one that
// is depends on whether a sort has run since the last change.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // A node moved to another z-order comes last among its new equals.
    orderOfArrival_ = nextOrderOfArrival++;
    // Only the parent's flag is set; the sort itself waits for the parent's next visit or plan.
    if (parent_ != nullptr) parent_->childrenDirty_ = true;
}

// Sorts by z-order, then by arrival number. Arrival numbers are unique, so the order is total.
// Example: children at z 0 (arrival 5), z -1 (arrival 7) and z 0 (arrival 3) come out as -1/7,
// 0/3, 0/5.
void Node::sortAllChildren() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// --- geometry -----------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::setPosition(float x, float y) { setPosition(Vec2(x, y)); }

void Node::setPositionX(float x) { setPosition(Vec2(x, position_.y)); }

void Node::setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }

void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }

// Example: position (100,50), anchor (0.5,0.5), content 40×20 and scale 2 give the translation
// (60,30). The local origin lands at (60,30) and the far corner at (140,70).
Transform Node::getNodeToParentTransform() const {
    // p_parent = position + scale × (p_local − anchor × contentSize)
    return {scaleX_, scaleY_, position_.x - scaleX_ * anchorPoint_.x * contentSize_.width,
            position_.y - scaleY_ * anchorPoint_.y * contentSize_.height};
}

// Both opposite corners are mapped and the min/max taken, so a negative scale (a mirrored node)
// still gives a box of positive size.
Rect Node::getBoundingBox() const {
    Transform transform = getNodeToParentTransform();
    Vec2 a = transform.apply(Vec2(0.0f, 0.0f));
    Vec2 b = transform.apply(Vec2(contentSize_.width, contentSize_.height));
    float minX = std::min(a.x, b.x);
    float minY = std::min(a.y, b.y);
    return Rect(minX, minY, std::max(a.x, b.x) - minX, std::max(a.y, b.y) - minY);
}

// --- actions ------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        log("cocos2d: runAction with a null action ignored");
        return nullptr;
    }
    // The flag passed is whether the node is not running, so an action started off the tree is
    // handed over with the node's state; onEnter resumes the target later.
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    if (action != nullptr) actionManager().removeAction(action);
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }

std::size_t Node::getNumberOfRunningActions() const { return actionManager().getNumberOfRunningActionsInTarget(this); }

// --- scheduling ---------------------------------------------------------------

void Node::scheduleUpdate() { scheduler().scheduleUpdate(this, !running_); }

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    // Passing !running_ as the paused flag keeps a timer set on a node outside the tree idle until
    // onEnter calls resumeTarget.
    scheduler().schedule(selector, this, interval, Scheduler::REPEAT_FOREVER, 0.0f, !running_);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // A repeat of 0 means a single firing: fireTimer retires the timer once fired exceeds repeat.
    // The delay counts only unpaused frames.
    scheduler().schedule(selector, this, 0.0f, 0, delay, !running_);
}

void Node::unschedule(SEL_SCHEDULE selector) { scheduler().unschedule(selector, this); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const { return scheduler().isScheduled(selector, this); }

void Node::update(float) {}

// --- lifecycle ----------------------------------------------------------------

void Node::onEnter() {
    // running_ is set before the children enter, so a child added during a sibling's onEnter is
    // entered by insertChild rather than missed.
    running_ = true;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    // A copy: an entering child may add or remove its siblings.
    Vector<Node*> children(children_);
    for (Node* child : children) {
        // These checks skip children that an earlier sibling's callback removed or already
        // entered.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

// The reverse of onEnter: the node's own timers and actions pause first, then the children exit,
// and running_ clears last.
void Node::onExit() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    Vector<Node*> children(children_);
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    running_ = false;
}

// Only this node's timers and actions pause. running_ and the children are left as they are, so
// the subtree below keeps running.
void Node::pause() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume() {
    if (!running_) return; // onEnter resumes it
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// Clears actions, timers and listeners for the whole subtree; it detaches nothing and leaves
// running_ unchanged.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Vector<Node*> children(children_);
    for (Node* child : children) child->cleanup();
}

// --- drawing ------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Transform& parentTransform, float parentOpacity) {
    // An invisible node hides its whole subtree and skips its sort.
    if (!visible_) return;
    Transform transform = parentTransform.then(getNodeToParentTransform());
    // Opacity multiplies down the tree. A parent at 0.5 effective opacity with a child whose
    // opacity_ is 128 draws the child at about 0.25.
    float opacity = parentOpacity * static_cast<float>(opacity_) / 255.0f;
    sortAllChildren();
    std::size_t i = 0;
    // After the sort, children with a negative z form a prefix; they go beneath the node, and
    // those at z 0 and up go on top.
    for (; i < children_.size() && children_.at(i)->localZOrder_ < 0; ++i) {
        children_.at(i)->visit(renderer, transform, opacity);
    }
    draw(renderer, transform, opacity);
    for (; i < children_.size(); ++i) children_.at(i)->visit(renderer, transform, opacity);
}

void Node::draw(Renderer&, const Transform&, float) {}

// The same traversal order as visit, without opacity, filling a frame plan through planOwn instead
// of drawing.
void Node::plan(FramePlan& plan, const Transform& parentTransform) {
    if (!visible_) return;
    const Transform transform = parentTransform.then(getNodeToParentTransform());
    sortAllChildren();
    std::size_t i = 0;
    for (; i < children_.size() && children_.at(i)->localZOrder_ < 0; ++i) children_.at(i)->plan(plan, transform);
    planOwn(plan, transform);
    for (; i < children_.size(); ++i) children_.at(i)->plan(plan, transform);
}

void Node::planOwn(FramePlan&, const Transform&) {}

} // namespace cocos2d
