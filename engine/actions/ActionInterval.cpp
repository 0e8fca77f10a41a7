#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// A repeat of nothing repeats a no-op rather than dereferencing null.
Ptr<FiniteTimeAction> orNothing(Ptr<FiniteTimeAction> action) {
    if (action) {
        return action;
    }
    assertLog("a repeat of a null action repeats nothing");
    return DelayTime::create(0);
}

// The time by which a part given `given` seconds in all overshot its duration.
float overshoot(double given, float duration) {
    return float(std::max(0.0, given - duration));
}

void stopIfRunning(Action& action) {
    if (action.target()) {
        action.stop();
    }
}

} // namespace

// --- Sequence ---

Ptr<Sequence> Sequence::create(std::initializer_list<Ptr<FiniteTimeAction>> actions) {
    return Ptr<Sequence>(new Sequence(ActionParts(actions)));
}

Ptr<Sequence> Sequence::create(std::vector<Ptr<FiniteTimeAction>> actions) {
    return Ptr<Sequence>(new Sequence(ActionParts(std::move(actions))));
}

Sequence::Sequence(ActionParts parts) : ActionInterval(parts.totalDuration()), parts_(std::move(parts)) {}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    if (!parts_.empty()) {
        startCurrentPart();
    }
}

void Sequence::startCurrentPart() {
    parts_[current_].startWithTarget(target_);
    partElapsed_ = 0;
}

void Sequence::step(float dt) {
    advance(dt);
    float remaining = dt;
    while (current_ < parts_.size()) {
        FiniteTimeAction& part = parts_[current_];
        part.step(remaining);
        if (!target_) {
            return; // a call-back stopped this sequence
        }
        partElapsed_ += remaining;
        if (!part.isDone()) {
            return;
        }
        part.stop();
        remaining = overshoot(partElapsed_, part.duration());
        if (++current_ < parts_.size()) {
            startCurrentPart();
        }
    }
}

bool Sequence::isDone() const {
    return current_ >= parts_.size();
}

void Sequence::stop() {
    if (current_ < parts_.size()) {
        stopIfRunning(parts_[current_]);
    }
    ActionInterval::stop();
}

// --- Spawn ---

Ptr<Spawn> Spawn::create(std::initializer_list<Ptr<FiniteTimeAction>> actions) {
    return Ptr<Spawn>(new Spawn(ActionParts(actions)));
}

Spawn::Spawn(ActionParts parts) : ActionInterval(parts.longestDuration()), parts_(std::move(parts)) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        parts_[i].startWithTarget(target);
    }
}

void Spawn::step(float dt) {
    advance(dt);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        FiniteTimeAction& part = parts_[i];
        if (part.isDone()) {
            continue;
        }
        part.step(dt);
        if (!target_) {
            return; // a call-back stopped this spawn
        }
        if (part.isDone()) {
            part.stop();
        }
    }
}

bool Spawn::isDone() const {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!parts_[i].isDone()) {
            return false;
        }
    }
    return true;
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        stopIfRunning(parts_[i]);
    }
    ActionInterval::stop();
}

// --- Repeat ---

Ptr<Repeat> Repeat::create(Ptr<FiniteTimeAction> action, unsigned times) {
    return Ptr<Repeat>(new Repeat(orNothing(std::move(action)), times));
}

Repeat::Repeat(Ptr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action->duration() * float(times)), inner_(std::move(action)), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    passesDone_ = 0;
    passElapsed_ = 0;
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::step(float dt) {
    advance(dt);
    float remaining = dt;
    while (passesDone_ < times_) {
        inner_->step(remaining);
        if (!target_) {
            return; // a call-back stopped this repeat
        }
        passElapsed_ += remaining;
        if (!inner_->isDone()) {
            return;
        }
        inner_->stop();
        remaining = overshoot(passElapsed_, inner_->duration());
        if (++passesDone_ < times_) {
            inner_->startWithTarget(target_);
            passElapsed_ = 0;
        }
    }
}

bool Repeat::isDone() const {
    return passesDone_ >= times_;
}

void Repeat::stop() {
    stopIfRunning(*inner_);
    ActionInterval::stop();
}

// --- RepeatForever ---

Ptr<RepeatForever> RepeatForever::create(Ptr<FiniteTimeAction> action) {
    return Ptr<RepeatForever>(new RepeatForever(orNothing(std::move(action))));
}

RepeatForever::RepeatForever(Ptr<FiniteTimeAction> action) : inner_(std::move(action)) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
    passElapsed_ = 0;
}

void RepeatForever::step(float dt) {
    float remaining = dt;
    for (;;) {
        inner_->step(remaining);
        if (!target_) {
            return; // a call-back stopped this repeat
        }
        passElapsed_ += remaining;
        if (!inner_->isDone()) {
            return;
        }
        inner_->stop();
        const float left = overshoot(passElapsed_, inner_->duration());
        inner_->startWithTarget(target_);
        passElapsed_ = 0;
        if (!(left < remaining)) {
            return; // the pass took no time: the next one waits for the next frame
        }
        remaining = left;
    }
}

void RepeatForever::stop() {
    stopIfRunning(*inner_);
    Action::stop();
}

// --- MoveTo, MoveBy ---

Ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return Ptr<MoveTo>(new MoveTo(duration, position));
}

MoveTo::MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void MoveTo::update(float t) {
    target_->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

Ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return Ptr<MoveBy>(new MoveBy(duration, delta));
}

MoveBy::MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void MoveBy::update(float t) {
    target_->setPosition(t >= 1 ? start_ + delta_ : start_ + delta_ * t);
}

// --- RotateBy ---

Ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return Ptr<RotateBy>(new RotateBy(duration, degrees));
}

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    target_->setRotation(t >= 1 ? start_ + delta_ : start_ + delta_ * t);
}

// --- ScaleTo ---

Ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

Ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return Ptr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    if (t >= 1) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

// --- FadeOut ---

Ptr<FadeOut> FadeOut::create(float duration) {
    return Ptr<FadeOut>(new FadeOut(duration));
}

FadeOut::FadeOut(float duration) : ActionInterval(duration) {}

void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->opacity();
}

void FadeOut::update(float t) {
    target_->setOpacity(std::uint8_t(std::lround(start_ * (1 - std::min(t, 1.0f)))));
}

// --- DelayTime ---

Ptr<DelayTime> DelayTime::create(float duration) {
    return Ptr<DelayTime>(new DelayTime(duration));
}

// --- Animate ---

Ptr<Animate> Animate::create(Animation* animation) {
    if (!animation) {
        assertLog("Animate::create: null animation; the animate shows nothing");
    }
    return Ptr<Animate>(new Animate(animation));
}

Animate::Animate(Animation* animation)
    : ActionInterval(animation ? animation->duration() : 0), animation_(animation) {
    if (animation && animation->delayPerUnit() > 0) {
        slots_ = std::size_t(std::lround(animation->duration() / animation->delayPerUnit()));
    } else if (animation) {
        slots_ = animation->frames().size();
    }
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite ? sprite->displayFrame() : nullptr;
    frameShown_ = false;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->frames().empty()) {
        return;
    }
    const auto& frames = animation_->frames();
    const auto slot = std::size_t(std::floor(std::clamp(t, 0.0f, 1.0f) * float(slots_)));
    const std::size_t index = std::min(slot, frames.size() - 1);
    if (frameShown_ && index == lastFrameShown_) {
        return;
    }
    sprite->setDisplayFrame(frames[index]);
    lastFrameShown_ = index;
    frameShown_ = true;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && originalFrame_ && animation_ && animation_->restoreOriginalFrame()) {
        sprite->setDisplayFrame(originalFrame_);
    }
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

} // namespace engine
