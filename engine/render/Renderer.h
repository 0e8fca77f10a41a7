#pragma once
// The backend that turns a frame's DrawList into pixels. The Director calls present() once a frame, after
// visiting the scene; everything a renderer needs (quads, textures, the viewport) comes with the list, so a
// renderer reads no global. One thread only. Each backend (SDL, GLES 2) is a target of its own.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class DrawList;

// A frame read back from the target: RGBA, 4 bytes a pixel, top row first.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void present(const DrawList& list) = 0;
    // The last presented frame; empty when it cannot be read.
    virtual FramePixels readPixels() const = 0;
    // Which backend draws, for the log ("sdl", "gles2").
    virtual const char* name() const = 0;
};

// Writes the renderer's last presented frame as PNG. Returns false (and logs why) on failure.
bool writeScreenshot(const Renderer& renderer, const std::string& path);

} // namespace engine
