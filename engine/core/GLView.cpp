#include "engine/core/GLView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

GLView& GLView::shared() {
    static GLView view;
    return view;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(std::max(width, 0.0f), std::max(height, 0.0f));
    if (!designSizeSet_) {
        designSize_ = frameSize_;
    }
    updateViewport();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0 && height > 0)) {
        log("GLView: design resolution %g x %g is not positive; ignored", width, height);
        return;
    }
    designSize_ = Size(width, height);
    designSizeSet_ = true;
    policy_ = policy;
    updateViewport();
}

void GLView::updateViewport() {
    if (designSize_.width <= 0 || designSize_.height <= 0) {
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(Vec2(), frameSize_);
        return;
    }
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    if (policy_ == ResolutionPolicy::ShowAll) {
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    } else if (policy_ == ResolutionPolicy::NoBorder) {
        scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    }
    const Size shown(designSize_.width * scaleX_, designSize_.height * scaleY_);
    viewport_ = Rect((frameSize_.width - shown.width) / 2, (frameSize_.height - shown.height) / 2,
                     shown.width, shown.height);
}

Vec2 GLView::screenToDesign(Vec2 screenPixels) const {
    return {(screenPixels.x - viewport_.minX()) / scaleX_, (viewport_.maxY() - screenPixels.y) / scaleY_};
}

Vec2 GLView::designToScreen(Vec2 designPoint) const {
    return {viewport_.minX() + designPoint.x * scaleX_, viewport_.maxY() - designPoint.y * scaleY_};
}

void GLView::handleTouchesBegin(int count, const std::intptr_t ids[], const float xs[], const float ys[]) {
    touchBatch_.clear();
    for (int i = 0; i < count; ++i) {
        if (touches_.contains(ids[i])) {
            continue; // a finger that is already down cannot begin again
        }
        Ptr<Touch> touch = make<Touch>(ids[i], screenToDesign(Vec2(xs[i], ys[i])));
        touchBatch_.push_back(touch);
        touches_.emplace(ids[i], std::move(touch));
    }
    if (!touchBatch_.empty()) {
        Director::instance().touchDispatcher().dispatch(TouchPhase::Began, touchBatch_);
    }
}

void GLView::collectKnownTouches(int count, const std::intptr_t ids[], const float xs[], const float ys[]) {
    touchBatch_.clear();
    for (int i = 0; i < count; ++i) {
        const auto found = touches_.find(ids[i]);
        if (found != touches_.end()) {
            found->second->moveTo(screenToDesign(Vec2(xs[i], ys[i])));
            touchBatch_.push_back(found->second);
        }
    }
}

void GLView::handleTouchesMove(int count, const std::intptr_t ids[], const float xs[], const float ys[]) {
    collectKnownTouches(count, ids, xs, ys);
    if (!touchBatch_.empty()) {
        Director::instance().touchDispatcher().dispatch(TouchPhase::Moved, touchBatch_);
    }
}

void GLView::dispatchAndForget(TouchPhase phase, int count, const std::intptr_t ids[], const float xs[],
                               const float ys[]) {
    collectKnownTouches(count, ids, xs, ys);
    if (touchBatch_.empty()) {
        return;
    }
    // The batch stays valid through the dispatch: the map still holds the touches until after it.
    Director::instance().touchDispatcher().dispatch(phase, touchBatch_);
    for (int i = 0; i < count; ++i) {
        touches_.erase(ids[i]);
    }
    touchBatch_.clear();
}

void GLView::handleTouchesEnd(int count, const std::intptr_t ids[], const float xs[], const float ys[]) {
    dispatchAndForget(TouchPhase::Ended, count, ids, xs, ys);
}

void GLView::handleTouchesCancel(int count, const std::intptr_t ids[], const float xs[], const float ys[]) {
    dispatchAndForget(TouchPhase::Cancelled, count, ids, xs, ys);
}

void GLView::reset() {
    frameSize_ = Size();
    designSize_ = Size();
    designSizeSet_ = false;
    policy_ = ResolutionPolicy::ShowAll;
    scaleX_ = scaleY_ = 1;
    viewport_ = Rect();
    touches_.clear();
    touchBatch_.clear();
}

} // namespace engine
