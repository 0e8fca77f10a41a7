#pragma once
// A list of frames shown one after another, delayPerUnit seconds each (see Animate). With the restore flag
// set the sprite gets back the frame it showed before once the animation stops.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    // Null entries (frames that were not found) are left out.
    static Ptr<Animation> create(const std::vector<SpriteFrame*>& frames, float delayPerUnit);

    const std::vector<Ptr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerUnit() const { return delayPerUnit_; }
    // Frames x delay, counting the frames asked for (missing ones keep their time slot).
    float duration() const { return float(slots_) * delayPerUnit_; }
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

private:
    Animation() = default;
    std::vector<Ptr<SpriteFrame>> frames_;
    std::size_t slots_ = 0;
    float delayPerUnit_ = 0;
    bool restoreOriginalFrame_ = false;
};

} // namespace engine
