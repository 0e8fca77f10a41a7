#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    stepped_ = false;
}

void ActionInterval::advance(float dt) {
    elapsed_ += dt;
    stepped_ = true;
}

float ActionInterval::progress() const {
    if (duration_ <= 0) {
        return 1;
    }
    return float(std::min(1.0, elapsed_ / duration_));
}

void ActionInterval::step(float dt) {
    advance(dt);
    update(progress());
}

bool ActionInterval::isDone() const {
    return stepped_ && elapsed_ >= duration_;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1);
    done_ = true;
}

} // namespace engine
