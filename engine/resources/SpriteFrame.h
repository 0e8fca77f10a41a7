#pragma once
// A rectangle of a texture shown as one picture. rect is in design units (pixels / content scale) within
// the texture; rotated means the picture is stored turned 90 degrees clockwise in the texture (rect then
// gives the unrotated width and height). offset and originalSize describe trimming: the picture's centre
// is offset from the centre of the untrimmed originalSize.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/resources/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static Ptr<SpriteFrame> create(Texture2D* texture, Rect rectInPixels, bool rotated = false,
                                   Vec2 offsetInPixels = {}, Size originalSizeInPixels = {});

    Texture2D* texture() const { return texture_; }
    Rect rectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    Vec2 offsetInPixels() const { return offsetInPixels_; }
    Size originalSizeInPixels() const { return originalSizeInPixels_; }
    // The same in design units, at the content scale factor in force now.
    Rect rect() const;
    Vec2 offset() const;
    Size originalSize() const;

    // The name it was registered under in the SpriteFrameCache, if any.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    SpriteFrame() = default;
    Ptr<Texture2D> texture_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
    std::string name_;
};

} // namespace engine
