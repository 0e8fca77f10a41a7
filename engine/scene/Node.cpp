/*
 * Keeps a tree of reference-counted nodes and passes life-cycle calls, transforms and drawing down
 * it. Adding a child retains it, sorts it in and, if the parent is running, enters it; removal
 * undoes this in reverse, with exit and cleanup before the release. Life-cycle walks go over a
 * retained snapshot and check each child's parent again, since a call-back may have changed the
 * tree. Timers and actions live in the Director's Scheduler and ActionManager, keyed by node, and
 * are paused or resumed with the running flag. Drawing walks the sorted list directly and
 * multiplies cached local transforms on the way down.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {

// Global, so that a re-ordered child goes after every sibling of equal z that is already there.
unsigned nextArrival = 0;

ActionManager& actions() {
    return Director::instance().actionManager();
}
Scheduler& scheduler() {
    return Director::instance().scheduler();
}

// A retained snapshot of the children, for walks whose call-backs may change the list.
std::vector<Ptr<Node>> snapshot(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}

} // namespace

Ptr<Node> Node::create() {
    return Ptr<Node>(new Node());
}

Node::Node() = default;

// A child may outlive this node if someone else retains it, so its parent pointer is cleared
// before the release. Neither onExit nor cleanup is called from here.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// --- tree ---

void Node::addChild(Node* child) {
    // A null child is passed on with z 0, so that the last overload is the one place that reports
    // it.
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kNodeTagInvalid);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        assertLog("Node::addChild: the child is null");
        return;
    }
    if (child->parent_) {
        assertLog("Node::addChild: the child already has a parent; remove it from there first");
        return;
    }
    if (child == this) {
        assertLog("Node::addChild: a node cannot be its own child");
        return;
    }
    // The count is taken before the pointer enters children_, which holds raw pointers and relies
    // on this retain; removeChild and the destructor give it back.
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    // Comes last, so that the child's onEnter already sees its parent, tag and place among the
    // siblings.
    if (running_) {
        child->onEnter();
    }
}

// Keeps children_ sorted by (z, arrival). The new arrival number is the highest so far, so the
// child lands behind its equals: with z values -1, 0, 0, 2, a new child of z 0 goes in at index 3.
// It touches neither the count nor the parent, which lets reorderChild share it.
void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    const auto position = std::upper_bound(children_.begin(), children_.end(), child, [](Node* a, Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    children_.insert(position, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) {
        return;
    }
    // Without this count, a call-back that removes the child itself could free it while the lines
    // below still use it.
    const Ptr<Node> keepAlive(child); // onExit and cleanup call out to code that may drop the last count
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    if (child->parent_ != this) {
        return; // an onExit call-back already moved it
    }
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Takes out one child per call, the first match in drawing order, even if several share the
    // tag.
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("Node::removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeAllChildren(bool cleanup) {
    // removeChild erases from children_, which would invalidate a direct walk. A child that a
    // call-back has already taken away is skipped by removeChild's parent check.
    for (const Ptr<Node>& child : snapshot(children_)) {
        removeChild(child, cleanup);
    }
}

// The parent may hold the last count, in which case this node is gone on return; a caller that
// goes on using it must hold a Ptr.
void Node::removeFromParent(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) {
        return;
    }
    // The child's count and running state stay as they are, so moving it triggers no onExit or
    // onEnter. Even with an unchanged z it moves behind its equals.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    insertChild(child, zOrder);
}

// Looks at direct children only and returns the first match in sorted order. Untagged children
// carry kNodeTagInvalid, so searching for that value finds the first of them.
Node* Node::getChildByTag(int tag) const {
    const auto found =
        std::find_if(children_.begin(), children_.end(), [tag](Node* c) { return c->tag_ == tag; });
    return found == children_.end() ? nullptr : *found;
}

// --- properties ---

void Node::markTransformDirty() {
    transformDirty_ = true;
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    markTransformDirty();
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

// --- geometry ---

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(Vec2(), contentSize_));
}

// Example: size 100 x 50, anchor (0.5, 0.5), position (200, 100), scale 2. The anchor is (50, 25)
// in points, so corner (0, 0) goes to (-50, -25), then (-100, -50), then (100, 50). Ignoring the
// anchor at scale 1, placed is (250, 125) and the corner lands on (200, 100) itself.
Affine Node::nodeToParentTransform() const {
    if (transformDirty_) {
        const Vec2 anchorInPoints(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
        // Scale and rotate about the anchor; the anchor lands on position (or, ignoring the anchor, the
        // origin does).
        const Vec2 placed = ignoreAnchor_ ? position_ + anchorInPoints : position_;
        // Most nodes are neither scaled nor turned: leaving out those identity steps gives the same
        // numbers without the trigonometry.
        Affine transform = Affine::translation(-anchorInPoints.x, -anchorInPoints.y);
        if (scaleX_ != 1 || scaleY_ != 1) {
            transform = transform.then(Affine::scaling(scaleX_, scaleY_));
        }
        // Scaling comes before turning, so the scale factors act along the node's own axes. The
        // sign flip turns clockwise degrees into the angle used here: 90 becomes about -1.571
        // radians.
        if (rotation_ != 0) {
            transform = transform.then(Affine::rotation(-rotation_ * std::numbers::pi_v<float> / 180));
        }
        transform_ = transform.then(Affine::translation(placed.x, placed.y));
        transformDirty_ = false;
    }
    return transform_;
}

// Starts with the node's own step and works up to the root, since each matrix takes its input in
// the space the previous one produced.
Affine Node::nodeToWorldTransform() const {
    Affine transform = nodeToParentTransform();
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        transform = transform.then(ancestor->nodeToParentTransform());
    }
    return transform;
}

Affine Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// --- lifecycle ---

void Node::onEnter() {
    // Running first, so that a child added by a sibling's onEnter enters through addChild.
    running_ = true;
    for (const Ptr<Node>& child : snapshot(children_)) {
        // A sibling's onEnter may have removed this child, or removed and added it again so that
        // it is already running; the two tests prevent a wrong or second onEnter.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
    resumeSchedulerAndActions();
}

// Only passes the call on, so an override must call this version for its children to hear of the
// change.
void Node::onRasterScaleChanged() {
    for (const Ptr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this) {
            child->onRasterScaleChanged();
        }
    }
}

void Node::onExit() {
    // Cleared first, so that a child added by a call-back during the exit is not entered into a
    // tree that is leaving.
    running_ = false;
    pauseSchedulerAndActions();
    for (const Ptr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

// Does not look at running_, so a subtree that never entered also loses its actions and timers,
// including those still waiting paused.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    for (const Ptr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this) {
            child->cleanup();
        }
    }
}

// --- actions ---

Action* Node::runAction(Ptr<Action> action) {
    if (!action) {
        assertLog("Node::runAction: the action is null");
        return nullptr;
    }
    // The last argument asks for a paused start; onEnter later resumes it through
    // resumeSchedulerAndActions.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, const_cast<Node*>(this));
}

std::size_t Node::numberOfRunningActions() const {
    return actions().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- scheduling ---

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler().scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::string key, TimerCallback callback, float interval, unsigned repeat, float delay) {
    scheduler().schedule(this, std::move(key), std::move(callback), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::string key, TimerCallback callback, float delay) {
    // A repeat of 0 means no calls after the first, so the callback runs once, after the delay.
    schedule(std::move(key), std::move(callback), 0, 0, delay);
}

void Node::unschedule(std::string_view key) {
    scheduler().unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const {
    return scheduler().isScheduled(this, key);
}

void Node::unscheduleAllSelectors() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// --- drawing ---

void Node::visit(DrawList& list, const Affine& parentTransform) const {
    if (!visible_) {
        return;
    }
    const Affine world = nodeToParentTransform().then(parentTransform);
    const auto visitChild = [&](std::vector<Node*>::const_iterator child) {
        // Keeps the look-ahead inside the list: if kPrefetchAhead were 2, child 2 of 5 has 3 left
        // and may reach child 4, while child 3 has 2 left and may not.
        if (std::size_t(children_.end() - child) > kPrefetchAhead) {
            prefetch(child[kPrefetchAhead], 3); // what a sprite's visit reads spans three lines
        }
        (*child)->visit(list, world);
    };
    // One iterator serves both loops. Because the list is sorted, the first child with z >= 0 ends
    // the first loop, and the second carries on from there after the node's own draw.
    auto child = children_.begin();
    for (; child != children_.end() && (*child)->zOrder_ < 0; ++child) {
        visitChild(child);
    }
    draw(list, world);
    for (; child != children_.end(); ++child) {
        visitChild(child);
    }
}

void Node::draw(DrawList&, const Affine&) const {}

// --- description ---

std::string Node::className() const {
    // Node is polymorphic, so typeid gives the most derived type, but only once construction is
    // complete; in a constructor it names the class being built.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence the free deleter. If it fails, the raw
    // mangled name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    constexpr std::string_view kEngineNamespace = "engine::";
    if (name.starts_with(kEngineNamespace)) {
        name.erase(0, kEngineNamespace.size());
    }
    return name;
}

} // namespace engine
