#pragma once
// The screen: its frame size in pixels and how the design area is fitted into it. With the show-all
// policy one uniform scale is used, the smaller of frameWidth / designWidth and frameHeight / designHeight;
// the design area is centred and the rest of the frame is border (letterbox).
//
// Touches arrive here from the platform in screen pixels (origin top-left), are converted to design units
// (origin bottom-left) and go to the Director's TouchDispatcher.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll };

class GLView {
public:
    static GLView& shared();

    void setFrameSize(float width, float height);
    Size frameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size designResolutionSize() const { return designSize_; }
    ResolutionPolicy resolutionPolicy() const { return policy_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The part of the frame, in pixels (origin top-left), that shows the design area.
    Rect viewport() const { return viewport_; }

    Vec2 screenToDesign(Vec2 screenPixels) const;
    Vec2 designToScreen(Vec2 designPoint) const;

    // Platform entry points, in screen pixels. ids identify fingers across the phases.
    void handleTouchesBegin(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const std::intptr_t ids[], const float xs[], const float ys[]);

    // Forgets the frame, the design size and any touch in progress (a fresh start, for tests).
    void reset();

private:
    GLView() = default;
    void updateViewport();
    // Collects the known touches among ids, moved to their new places, into touchBatch_.
    void collectKnownTouches(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
    void dispatchAndForget(TouchPhase phase, int count, const std::intptr_t ids[], const float xs[],
                           const float ys[]);

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
    bool designSizeSet_ = false; // until it is, the design size follows the frame
    std::map<std::intptr_t, Ptr<Touch>> touches_;
    std::vector<Touch*> touchBatch_; // reused for every event
};

} // namespace engine
