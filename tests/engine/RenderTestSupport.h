#pragma once
// Pixel helpers shared by the render and desktop suites: colours, comparison with tolerance, PNG reading.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/render/SdlRenderer.h"

namespace render_test {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

inline constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhitePixel{255, 255, 255},
    kMagenta{255, 0, 255}, kBlackPixel{0, 0, 0};

inline Rgba pixelAt(const engine::FramePixels& frame, int x, int y) {
    const std::uint8_t* p = frame.rgba.data() + (std::size_t(y) * frame.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline ::testing::AssertionResult colorNear(const engine::FramePixels& frame, int x, int y, Rgba expected,
                                            int tolerance = 2) {
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside the "
                                             << frame.width << " x " << frame.height << " frame";
    }
    const Rgba actual = pixelAt(frame, x, y);
    const bool near =
        std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (near) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << actual << ", expected " << expected;
}

// The picture of a PNG file as RGBA; an empty frame when it cannot be read.
inline engine::FramePixels loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return {};
    }
    engine::FramePixels frame{rgba->w, rgba->h, {}};
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
        frame.rgba.insert(frame.rgba.end(), row, row + std::size_t(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return frame;
}

} // namespace render_test
