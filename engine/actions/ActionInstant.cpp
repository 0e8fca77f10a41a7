#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

Ptr<CallFunc> CallFunc::create(std::function<void()> callback) {
    return Ptr<CallFunc>(new CallFunc(std::move(callback)));
}

void CallFunc::update(float) {
    if (callback_) {
        callback_();
    }
}

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> callback) {
    return Ptr<CallFuncN>(new CallFuncN(std::move(callback)));
}

void CallFuncN::update(float) {
    if (callback_) {
        callback_(target_);
    }
}

Ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return Ptr<RemoveSelf>(new RemoveSelf(cleanup));
}

void RemoveSelf::update(float) {
    if (target_) {
        target_->removeFromParent(cleanup_);
    }
}

} // namespace engine
