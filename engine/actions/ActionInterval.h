#pragma once
// The actions that take time, and the ones that combine others.
//
// Sequence starts each part when the previous ends and, when one frame's dt spans several parts, runs all
// of them (call-backs included) in order within that frame. Spawn runs its parts together; it lasts as
// long as the longest. Repeat(n) runs n passes; RepeatForever never ends. The time by which a part or pass
// overshoots its end is carried into the next one. A pass of RepeatForever that takes no time runs once a
// frame, so that a zero-duration action cannot loop for ever within one frame.
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionParts.h"
#include "engine/base/Geometry.h"

namespace engine {

class Animation;
class SpriteFrame;

class Sequence : public ActionInterval {
public:
    static Ptr<Sequence> create(std::initializer_list<Ptr<FiniteTimeAction>> actions);
    static Ptr<Sequence> create(std::vector<Ptr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    explicit Sequence(ActionParts parts);

private:
    void startCurrentPart();

    ActionParts parts_;
    std::size_t current_ = 0;
    double partElapsed_ = 0; // time given to the current part
};

class Spawn : public ActionInterval {
public:
    static Ptr<Spawn> create(std::initializer_list<Ptr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    explicit Spawn(ActionParts parts);

private:
    ActionParts parts_;
};

class Repeat : public ActionInterval {
public:
    static Ptr<Repeat> create(Ptr<FiniteTimeAction> action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    Repeat(Ptr<FiniteTimeAction> action, unsigned times);

private:
    Ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned passesDone_ = 0;
    double passElapsed_ = 0;
};

class RepeatForever : public Action {
public:
    static Ptr<RepeatForever> create(Ptr<FiniteTimeAction> action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

protected:
    explicit RepeatForever(Ptr<FiniteTimeAction> action);

private:
    Ptr<FiniteTimeAction> inner_;
    double passElapsed_ = 0;
};

class MoveTo : public ActionInterval {
public:
    static Ptr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, Vec2 position);

private:
    Vec2 start_, end_;
};

// Moves by delta from wherever the target is when the MoveBy starts.
class MoveBy : public ActionInterval {
public:
    static Ptr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, Vec2 delta);

private:
    Vec2 start_, delta_;
};

class RotateBy : public ActionInterval {
public:
    static Ptr<RotateBy> create(float duration, float degrees); // clockwise for positive degrees
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float duration, float degrees);

private:
    float start_ = 0, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static Ptr<ScaleTo> create(float duration, float scale);
    static Ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);

private:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// From the target's opacity at the start down to 0.
class FadeOut : public ActionInterval {
public:
    static Ptr<FadeOut> create(float duration);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    explicit FadeOut(float duration);

private:
    float start_ = 255;
};

class DelayTime : public ActionInterval {
public:
    static Ptr<DelayTime> create(float duration);

protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// Shows the frames of an Animation on a Sprite target, delayPerUnit seconds each. With the animation's
// restore flag set, the sprite gets back the frame it showed before once the Animate stops or ends.
class Animate : public ActionInterval {
public:
    static Ptr<Animate> create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* animation() const { return animation_; }

protected:
    explicit Animate(Animation* animation);

private:
    Ptr<Animation> animation_;
    Ptr<SpriteFrame> originalFrame_;
    std::size_t slots_ = 0; // time slots of the animation, missing frames included
    std::size_t lastFrameShown_ = 0;
    bool frameShown_ = false;
};

} // namespace engine
