#include "engine/resources/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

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

Texture2D::Decoded failure(std::string error) {
    Texture2D::Decoded decoded;
    decoded.error = std::move(error);
    return decoded;
}

} // namespace

// IMG_Load needs no video subsystem; the decoders are set up once, before any worker decodes.
void Texture2D::prepareDecoders() {
    static const bool initialised = [] {
        const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        if ((IMG_Init(wanted) & wanted) != wanted) {
            log("images: some decoders are missing (%s); those pictures will not load", IMG_GetError());
        }
        return true;
    }();
    (void)initialised;
}

Texture2D::Decoded Texture2D::decodeFile(const std::string& fullPath) {
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        return failure("cannot decode " + fullPath + ": " + IMG_GetError());
    }
    // Most pictures decode as RGBA already; converting those would only copy them.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        return failure("cannot convert " + fullPath + " to RGBA: " + SDL_GetError());
    }
    const bool mustLock = SDL_MUSTLOCK(rgba);
    if (mustLock) {
        SDL_LockSurface(rgba);
    }
    Decoded decoded{rgba->w, rgba->h, rowsOf(*rgba), {}};
    if (mustLock) {
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return decoded;
}

void Texture2D::finishDecoderThread() {
    SDL_TLSCleanup();
}

Ptr<Texture2D> Texture2D::createFromDecoded(Decoded decoded, std::string name) {
    if (!decoded.error.empty()) {
        log("%s", decoded.error.c_str());
        return nullptr;
    }
    return createFromPixels(decoded.width, decoded.height, std::move(decoded.rgba), std::move(name));
}

Ptr<Texture2D> Texture2D::createFromFile(const std::string& fullPath, std::string name) {
    prepareDecoders();
    return createFromDecoded(decodeFile(fullPath), name.empty() ? fullPath : std::move(name));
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
