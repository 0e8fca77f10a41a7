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
    // An untrimmed frame is as large as its rectangle.
    const bool noOriginalSize = originalSizeInPixels.width <= 0 || originalSizeInPixels.height <= 0;
    frame->geometry_ = {rectInPixels, offsetInPixels,
                        noOriginalSize ? rectInPixels.size : originalSizeInPixels, rotated};
    return frame;
}

Rect SpriteFrame::rect() const {
    const float scale = contentScale();
    return Rect(geometry_.rectInPixels.origin / scale, geometry_.rectInPixels.size / scale);
}

Vec2 SpriteFrame::offset() const {
    return geometry_.offsetInPixels / contentScale();
}

Size SpriteFrame::originalSize() const {
    return geometry_.originalSizeInPixels / contentScale();
}

} // namespace engine
