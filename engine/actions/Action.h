#pragma once
// Actions change a node over time. The ActionManager steps every running action once per frame with the
// frame's dt, before the per-frame updates. An action may be run on one target at a time; running an
// action again (after it is done or stopped) starts it afresh.
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Called by the ActionManager when the action starts on a target.
    virtual void startWithTarget(Node* target);
    // Called when the action ends, is stopped or its target is cleaned up. Forgets the target, so that a
    // combining action can tell that a call-back stopped it in the middle of its step.
    virtual void stop();
    // One frame: dt seconds have passed.
    virtual void step(float dt) = 0;
    // t runs from 0 to 1 over the action's duration.
    virtual void update(float t);
    virtual bool isDone() const = 0;

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;

private:
    int tag_ = -1;
};

// An action with a duration, which sequences, spawns and repeats can combine.
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float duration_;
};

// step(dt) adds dt to the elapsed time from the very first step and calls update(min(1, elapsed /
// duration)); a duration of 0 completes on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float elapsed() const { return float(elapsed_); }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    // Counts dt into the elapsed time; combining actions that step their parts themselves call it too.
    void advance(float dt);
    // min(1, elapsed / duration); 1 for a duration of 0.
    float progress() const;

private:
    // Summed in double so that n frames of duration / n reach the duration.
    double elapsed_ = 0;
    bool stepped_ = false;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}

private:
    bool done_ = false;
};

} // namespace engine
