#include "engine/resources/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

// IMG_Load needs no video subsystem; the decoders are set up once, on first use.
void initImageDecodersOnce() {
    static const bool initialised = [] {
        const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        if ((IMG_Init(wanted) & wanted) != wanted) {
            log("images: some decoders are missing (%s); those pictures will not load", IMG_GetError());
        }
        return true;
    }();
    (void)initialised;
}

// Rows appended rather than copied over a zero-filled buffer: a picture's pixels are written once.
std::vector<std::uint8_t> rowsOf(const SDL_Surface& surface) {
    const std::size_t rowBytes = std::size_t(surface.w) * 4;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(rowBytes * std::size_t(surface.h));
    const auto* source = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        const std::uint8_t* row = source + std::size_t(y) * surface.pitch;
        rgba.insert(rgba.end(), row, row + rowBytes);
    }
    return rgba;
}

} // namespace

Ptr<Texture2D> Texture2D::createFromFile(const std::string& fullPath, std::string name) {
    initImageDecodersOnce();
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        log("cannot decode %s: %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    // Most pictures decode as RGBA already; converting those would only copy them.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        log("cannot convert %s to RGBA: %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    const bool mustLock = SDL_MUSTLOCK(rgba);
    if (mustLock) {
        SDL_LockSurface(rgba);
    }
    Ptr<Texture2D> texture =
        createFromPixels(rgba->w, rgba->h, rowsOf(*rgba), name.empty() ? fullPath : std::move(name));
    if (mustLock) {
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return texture;
}

Ptr<Texture2D> Texture2D::createFromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                           std::string name) {
    Ptr<Texture2D> texture(new Texture2D());
    texture->replacePixels(width, height, std::move(rgba));
    texture->name_ = std::move(name);
    return texture;
}

Size Texture2D::contentSize() const {
    return contentSizeInPixels() / Director::instance().contentScaleFactor();
}

void Texture2D::replacePixels(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    pixels_ = std::move(rgba);
    ++version_;
}

} // namespace engine
