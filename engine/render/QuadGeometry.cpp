#include "engine/render/QuadGeometry.h"

#include <cmath>
#include <utility>

#include "engine/resources/Texture2D.h"

namespace engine {

ScreenMapping mappingFor(const FrameViewport& viewport, int outputWidth, int outputHeight) {
    const Size design = viewport.designSize;
    if (design.width <= 0 || design.height <= 0) {
        return {Rect(0, 0, float(outputWidth), float(outputHeight)), float(outputHeight), 1, 1};
    }
    const Rect& box = viewport.letterbox;
    return {box, design.height, box.size.width / design.width, box.size.height / design.height};
}

QuadCorners screenCorners(const DrawQuad& quad, const ScreenMapping& mapping) {
    const Rect& local = quad.localRect;
    const QuadCorners positions = {Vec2(local.minX(), local.minY()), Vec2(local.maxX(), local.minY()),
                                   Vec2(local.maxX(), local.maxY()), Vec2(local.minX(), local.maxY())};
    QuadCorners corners;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        corners[i] = mapping.toScreen(quad.transform.apply(positions[i]));
    }
    return corners;
}

QuadCorners textureCorners(const DrawQuad& quad, const Texture2D& texture) {
    const float width = float(texture.pixelsWide());
    const float height = float(texture.pixelsHigh());
    const Rect& rect = quad.textureRect;
    // A rotated frame is stored turned 90 degrees clockwise: its stored region is h x w.
    const float storedWidth = quad.rotated ? rect.size.height : rect.size.width;
    const float storedHeight = quad.rotated ? rect.size.width : rect.size.height;
    const float left = rect.minX() / width;
    const float right = (rect.minX() + storedWidth) / width;
    const float top = rect.minY() / height;
    const float bottom = (rect.minY() + storedHeight) / height;

    QuadCorners corners;
    if (quad.rotated) {
        // Turning clockwise moves the picture's top-left to the stored top-right, and so on round.
        corners = {Vec2(left, top), Vec2(left, bottom), Vec2(right, bottom), Vec2(right, top)};
    } else {
        corners = {Vec2(left, bottom), Vec2(right, bottom), Vec2(right, top), Vec2(left, top)};
    }
    if (quad.flipX) {
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
    }
    return corners;
}

PixelRect roundedRect(const Rect& rect) {
    const int left = int(std::lround(rect.minX()));
    const int top = int(std::lround(rect.minY()));
    return {left, top, int(std::lround(rect.maxX())) - left, int(std::lround(rect.maxY())) - top};
}

bool hasUsablePixels(const Texture2D& texture) {
    const auto expected = std::size_t(texture.pixelsWide()) * std::size_t(texture.pixelsHigh()) * 4;
    return texture.pixelsWide() > 0 && texture.pixelsHigh() > 0 && texture.pixels().size() == expected;
}

} // namespace engine
