#pragma once
// A node that shows a picture or a sprite frame. Its content size is the frame's original size in design
// units. A picture or frame that is not found gives an empty sprite (size 0, draws nothing) and the miss
// is logged once by name.
#include <string>
#include <string_view>

#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static Ptr<Sprite> create();
    // A picture file, looked up through FileUtils.
    static Ptr<Sprite> create(std::string_view pictureName);
    static Ptr<Sprite> createWithSpriteFrameName(std::string_view frameName);
    static Ptr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static Ptr<Sprite> createWithTexture(Texture2D* texture);

    // For subclasses built with new: set what the sprite shows. Return false when it was not found.
    bool initWithFile(std::string_view pictureName);
    bool initWithSpriteFrameName(std::string_view frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture);

    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* displayFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_ == frame; }
    Texture2D* texture() const { return texture_; }

    std::uint8_t opacity() const override { return opacity_; }
    void setOpacity(std::uint8_t opacity) override { opacity_ = opacity; }
    Color3 color() const override { return color_; }
    void setColor(Color3 color) override { color_ = color; }
    bool isFlipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }

    void draw(DrawList& list, const Affine& worldTransform) const override;
    std::string textureName() const override;
    std::string frameName() const override;

protected:
    Sprite();

private:
    // What drawing reads comes first, next to the node's own fields.
    Ptr<Texture2D> texture_;
    SpriteFrame::Geometry frameGeometry_; // the frame's, copied
    std::uint8_t opacity_ = 255;
    Color3 color_ = kWhite;
    bool flipX_ = false;
    Ptr<SpriteFrame> frame_;
    std::string pictureName_;
};

} // namespace engine
