/*
 * Clips a node's own drawing and its children's to a stencil node held apart from the child list.
 * It passes enter, exit and cleanup on to the stencil itself. At draw time it hands the renderer
 * one pass for the stencil and one for the ordinary content, with its alpha threshold and
 * inversion. Planning puts the stencil's pictures in the frame plan as well.
 */
#include "cocos2d/ClippingNode.h"

#include <utility>

#include "EngineAccess.h"
#include "FramePlan.h"
#include "Renderer.h"

namespace cocos2d {

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() = default;

bool ClippingNode::init() { return Node::init(); }

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same stencil again does nothing, so it never exits and re-enters.
    if (stencil == stencil_) return;
    // Held before the old stencil exits: it may live only through the old.
    RefPtr<Node> incoming(stencil);
    // The stencil enters and exits only while this node runs, so its lifecycle matches the node's
    // own.
    if (stencil_ != nullptr && isRunning()) stencil_->onExit();
    stencil_ = std::move(incoming);
    if (stencil_ != nullptr && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ != nullptr) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ != nullptr) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_ != nullptr) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Transform& parentTransform, float parentOpacity) {
    if (!isVisible()) return;
    const Transform transform = parentTransform.then(getNodeToParentTransform());
    // Both passes start from the parent transform; the content goes through Node::visit, which
    // applies this node's transform itself.
    renderer.drawClipped(
        [&] {
            // Only the stencil's own opacity counts towards its alpha.
            if (stencil_ != nullptr) EngineAccess::visit(*stencil_, renderer, transform, 1.0f);
        },
        [&] { Node::visit(renderer, parentTransform, parentOpacity); }, alphaThreshold_, inverted_);
}

void ClippingNode::plan(FramePlan& plan, const Transform& parentTransform) {
    if (!isVisible()) return;
    // The stencil's pictures are drawn too, only never shown.
    if (stencil_ != nullptr) {
        EngineAccess::plan(*stencil_, plan, parentTransform.then(getNodeToParentTransform()));
    }
    // The guard comes after the stencil is planned, so only the content's pictures are planned as
    // clipped.
    const FramePlan::ClippedContent content(plan);
    Node::plan(plan, parentTransform);
}

} // namespace cocos2d
