#pragma once
// Node: one element of the scene tree. A parent owns (retains) its children, kept sorted by z-order and
// then by the order they were added. Drawing order: children with z < 0, the node itself, children with
// z >= 0. Position is the anchor point's place in the parent's space; rotation is in degrees, clockwise.
//
// Lifecycle: onEnter/onExit recurse to the children and resume/pause the node's timers and actions;
// timers and actions added while the node is not running start paused and run once it enters.
// cleanup() stops the node's actions and timers (recursively); removing a child "with cleanup" calls it.
// onRasterScaleChanged() comes at a frame boundary, down the running scene, when the Director's raster
// scale has changed (a resized window); what a node rasterised itself for the old scale it makes again.
// Every list here is safe against change while it is walked: a call-back may remove its own node, add
// children or stop every action.
//
// Drawing changes nothing: visit() is a const walk that appends to a DrawList.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class DrawList;

inline constexpr int kNodeTagInvalid = -1;
inline constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

class Node : public Ref {
public:
    static Ptr<Node> create();
    ~Node() override;

    // --- tree ---
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // Sorted by z-order, then insertion order.
    const std::vector<Node*>& children() const { return children_; }
    Node* parent() const { return parent_; }

    // --- properties ---
    Vec2 position() const { return position_; }
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 anchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(Vec2 anchor);
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; } // meaningful when both are equal
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    float rotation() const { return rotation_; }
    void setRotation(float degrees);
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int zOrder() const { return zOrder_; }
    // Scenes and layers place their origin at their position whatever the anchor.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void ignoreAnchorPointForPosition(bool ignore);

    // Opacity and colour: meaningful for sprites and labels (which override these); 255 / white elsewhere.
    virtual std::uint8_t opacity() const { return 255; }
    virtual void setOpacity(std::uint8_t) {}
    virtual Color3 color() const { return kWhite; }
    virtual void setColor(Color3) {}

    // --- geometry ---
    // The content rectangle (0, 0, contentSize) in the parent's space (bounding box of the transform).
    Rect boundingBox() const;
    Affine nodeToParentTransform() const; // cached behind a dirty flag
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // --- lifecycle ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    virtual void cleanup();
    virtual void onRasterScaleChanged();

    // --- actions (through the Director's ActionManager) ---
    Action* runAction(Ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- scheduling (through the Director's Scheduler) ---
    // Per-frame update(dt), called after the actions of the frame; lower priority first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Timers, keyed per node by name: scheduling a key again replaces its interval, repeat and delay.
    // repeat counts the calls after the first (kRepeatForever for endless); delay comes before the first.
    using TimerCallback = std::function<void(float dt)>;
    void schedule(std::string key, TimerCallback callback, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::string key, TimerCallback callback, float delay);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void unscheduleAllSelectors(); // timers and the update
    // Pauses or resumes this node's timers, update and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing ---
    // Appends this subtree to the list, in draw order; parentTransform maps the parent's space to the world.
    virtual void visit(DrawList& list, const Affine& parentTransform) const;
    // Appends the node's own quads (nothing for a plain node). Opacity is not inherited by children.
    virtual void draw(DrawList& list, const Affine& worldTransform) const;

    // --- description, for tree dumps and tests ---
    // The C++ class name of the most derived type, without the engine's namespace ("Sprite", "WobbletHead").
    std::string className() const;
    // Name of the picture file, sprite frame or text this node shows; empty where it shows none.
    virtual std::string textureName() const { return {}; }
    virtual std::string frameName() const { return {}; }
    virtual std::string text() const { return {}; }

protected:
    Node();
    void markTransformDirty();

private:
    void insertChild(Node* child, int zOrder);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool running_ = false;
    bool ignoreAnchor_ = false;
    int tag_ = kNodeTagInvalid;
    int zOrder_ = 0;
    unsigned arrival_ = 0; // insertion order among siblings
    mutable Affine transform_;
    mutable bool transformDirty_ = true;
};

} // namespace engine
