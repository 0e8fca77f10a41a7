#include "engine/resources/SpriteFrame.h"

#include "engine/core/Director.h"

namespace engine {
namespace {

float contentScale() {
    return Director::instance().contentScaleFactor();
}

} // namespace

Ptr<SpriteFrame> SpriteFrame::create(Texture2D* texture, Rect rectInPixels, bool rotated, Vec2 offsetInPixels,
                                     Size originalSizeInPixels) {
    Ptr<SpriteFrame> frame(new SpriteFrame());
    frame->texture_ = texture;
    frame->rectInPixels_ = rectInPixels;
    frame->rotated_ = rotated;
    frame->offsetInPixels_ = offsetInPixels;
    // An untrimmed frame is as large as its rectangle.
    const bool noOriginalSize = originalSizeInPixels.width <= 0 || originalSizeInPixels.height <= 0;
    frame->originalSizeInPixels_ = noOriginalSize ? rectInPixels.size : originalSizeInPixels;
    return frame;
}

Rect SpriteFrame::rect() const {
    const float scale = contentScale();
    return Rect(rectInPixels_.origin / scale, rectInPixels_.size / scale);
}

Vec2 SpriteFrame::offset() const {
    return offsetInPixels_ / contentScale();
}

Size SpriteFrame::originalSize() const {
    return originalSizeInPixels_ / contentScale();
}

} // namespace engine
