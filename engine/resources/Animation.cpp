#include "engine/resources/Animation.h"

namespace engine {

Ptr<Animation> Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    Ptr<Animation> animation(new Animation());
    for (SpriteFrame* frame : frames) {
        if (frame) {
            animation->frames_.emplace_back(frame);
        }
    }
    animation->slots_ = frames.size();
    animation->delayPerUnit_ = delayPerUnit;
    return animation;
}

} // namespace engine
