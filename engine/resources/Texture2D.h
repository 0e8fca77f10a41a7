#pragma once
// A decoded picture: RGBA pixels kept in memory (renderers upload them on first use). Decoded with
// SDL_image, also headless, since sizes matter for layout and hit tests. Its content size in design units
// is its pixel size divided by the Director's content scale factor.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Decodes an image file; null when it cannot be read or decoded. name() is the path, or name if given.
    static Ptr<Texture2D> createFromFile(const std::string& fullPath, std::string name = {});

    // A file's pixels, or why there are none. decodeFile touches no engine state and logs nothing, so
    // worker threads may decode side by side once prepareDecoders() has run on the main thread.
    struct Decoded {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        std::string error; // the log line; empty when decoded
    };
    static void prepareDecoders();
    static Decoded decodeFile(const std::string& fullPath);
    // A worker thread that decoded calls this last: SDL keeps a failure's text per thread, and frees it
    // by itself only on threads that SDL started.
    static void finishDecoderThread();
    // The texture of a decoded file, or null after logging its error.
    static Ptr<Texture2D> createFromDecoded(Decoded decoded, std::string name);
    // Wraps RGBA pixels (row-major, top row first, 4 bytes a pixel).
    static Ptr<Texture2D> createFromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                           std::string name);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSizeInPixels() const { return Size(float(width_), float(height_)); }
    Size contentSize() const; // in design units
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The file name it was loaded from (as asked for), or the name given to createFromPixels.
    const std::string& name() const { return name_; }
    // Changes each time the pixels change; renderers key their uploads on (this, version).
    unsigned version() const { return version_; }
    void replacePixels(int width, int height, std::vector<std::uint8_t> rgba);

private:
    Texture2D() = default;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::string name_;
    unsigned version_ = 0;
};

} // namespace engine
