#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace engine {
namespace {

// The dispatchers identify a delegate by the address of the whole object.
const void* identity(const Layer* layer) {
    return dynamic_cast<const void*>(layer);
}

} // namespace

Ptr<Layer> Layer::create() {
    return Ptr<Layer>(new Layer());
}

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::instance().winSize());
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (isRunning()) {
        if (enabled) {
            registerWithTouchDispatcher();
        } else {
            Director::instance().touchDispatcher().removeDelegate(identity(this));
        }
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) {
        return;
    }
    keypadEnabled_ = enabled;
    if (isRunning()) {
        if (enabled) {
            Director::instance().keypadDispatcher().addDelegate(this);
        } else {
            Director::instance().keypadDispatcher().removeDelegate(this);
        }
    }
}

void Layer::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addStandardDelegate(this, 0);
}

void Layer::onEnter() {
    if (touchEnabled_) {
        registerWithTouchDispatcher();
    }
    if (keypadEnabled_) {
        Director::instance().keypadDispatcher().addDelegate(this);
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) {
        Director::instance().touchDispatcher().removeDelegate(identity(this));
    }
    if (keypadEnabled_) {
        Director::instance().keypadDispatcher().removeDelegate(this);
    }
    Node::onExit();
}

void Layer::touchesBegan(const std::vector<Touch*>&) {}
void Layer::touchesMoved(const std::vector<Touch*>&) {}
void Layer::touchesEnded(const std::vector<Touch*>&) {}
void Layer::touchesCancelled(const std::vector<Touch*>&) {}
void Layer::keyBackClicked() {}
void Layer::keyMenuClicked() {}

} // namespace engine
