#pragma once
// The geometry every renderer shares, so that their pictures agree: design units to target pixels through
// the frame's letterbox (y flipped: the design origin is bottom-left, the target's top-left), a quad's
// corners on the target, and the texture coordinates of its picture (atlas frames stored turned, flipX).
// Backends add only how they draw.
#include <array>

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class Texture2D;

struct ScreenMapping {
    Rect viewport; // the letterbox in target pixels, origin top-left
    float designHeight = 0;
    float scaleX = 1, scaleY = 1;

    Vec2 toScreen(Vec2 design) const {
        return {viewport.origin.x + design.x * scaleX,
                viewport.origin.y + (designHeight - design.y) * scaleY};
    }
};

// With no design size, design units are drawn one to one from the target's bottom-left corner.
ScreenMapping mappingFor(const FrameViewport& viewport, int outputWidth, int outputHeight);

// A quad's four corners, in the order bottom-left, bottom-right, top-right, top-left of its picture.
using QuadCorners = std::array<Vec2, 4>;

// Where the corners land on the target, in pixels.
QuadCorners screenCorners(const DrawQuad& quad, const ScreenMapping& mapping);
// The texture coordinates (0 to 1, origin top-left) that each corner shows.
QuadCorners textureCorners(const DrawQuad& quad, const Texture2D& texture);

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// The rectangle's edges rounded to the nearest pixel boundaries.
PixelRect roundedRect(const Rect& rect);

// A picture with pixels to draw: a size, and exactly four bytes for each of its pixels.
bool hasUsablePixels(const Texture2D& texture);

} // namespace engine
