#pragma once
// What a frame draws: textured quads in draw order, in design units, with their full affine transform, and
// where the design area sits in the target. Filled by the Director from the running scene and the GLView;
// a renderer turns it into pixels and reads nothing else.
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;

struct DrawQuad {
    const Texture2D* texture = nullptr;
    Rect textureRect;     // in the texture's pixels (origin top-left), unrotated size
    bool rotated = false; // the picture is stored turned 90 degrees clockwise
    bool flipX = false;
    Rect localRect;   // where the quad sits in the node's own space, design units
    Affine transform; // node space to design space (origin bottom-left)
    std::uint8_t opacity = 255;
    Color3 color = kWhite;
};

// Where the frame goes: the target's size, the part of it that shows the design area (the letterbox,
// origin top-left; the rest is black border) and the design size that fills that part. With no design
// size, design units are drawn one to one from the bottom-left corner.
struct FrameViewport {
    Size framePixels;
    Rect letterbox;
    Size designSize;
    bool operator==(const FrameViewport&) const = default;
};

class DrawList {
public:
    void clear() { quads_.clear(); }
    void setViewport(const FrameViewport& viewport) { viewport_ = viewport; }
    const FrameViewport& viewport() const { return viewport_; }
    void add(const DrawQuad& quad) { quads_.push_back(quad); }
    const std::vector<DrawQuad>& quads() const { return quads_; }

private:
    std::vector<DrawQuad> quads_; // capacity kept across frames, so steady frames allocate nothing
    FrameViewport viewport_;
};

} // namespace engine
