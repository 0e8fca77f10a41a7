#pragma once
// What a frame draws: textured quads in draw order, in design units, with their full affine transform.
// Filled by visiting the running scene; a renderer turns it into pixels.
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

class DrawList {
public:
    void clear() { quads_.clear(); }
    void add(const DrawQuad& quad) { quads_.push_back(quad); }
    const std::vector<DrawQuad>& quads() const { return quads_; }

private:
    std::vector<DrawQuad> quads_; // capacity kept across frames, so steady frames allocate nothing
};

// Presents a frame. The Director calls present() after visiting the scene.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void present(const DrawList& list) = 0;
};

} // namespace engine
