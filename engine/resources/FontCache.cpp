#include "engine/resources/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Texture2D.h"

namespace engine {
namespace {

// SDL_ttf needs no video subsystem; it is started on first use and kept for the whole run.
bool initTtfOnce() {
    static const bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            log("fonts: cannot start SDL_ttf (%s); labels will be empty", TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

int wrappedAlignFor(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlignment::Center:
        break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// The surface's pixels as RGBA bytes (R, G, B, A in memory), top row first.
Ptr<Texture2D> textureFromSurface(SDL_Surface* rendered, std::string name) {
    if (!rendered) {
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        log("fonts: cannot convert rendered text to RGBA: %s", SDL_GetError());
        return nullptr;
    }
    const std::size_t rowBytes = std::size_t(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + rowBytes * std::size_t(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    Ptr<Texture2D> texture =
        Texture2D::createFromPixels(rgba->w, rgba->h, std::move(pixels), std::move(name));
    SDL_FreeSurface(rgba);
    return texture;
}

class TtfFont : public Font {
public:
    TtfFont(TTF_Font* font, std::string name) : font_(font), name_(std::move(name)) {}
    ~TtfFont() override { TTF_CloseFont(font_); }
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    Size measure(std::string_view utf8) const override {
        int widest = 0;
        int lines = 0;
        std::size_t start = 0;
        while (start <= utf8.size()) {
            const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
            const std::string line(utf8.substr(start, end - start));
            int width = 0, height = 0;
            if (!line.empty() && TTF_SizeUTF8(font_, line.c_str(), &width, &height) == 0) {
                widest = std::max(widest, width);
            }
            ++lines;
            start = end + 1;
        }
        const int height = TTF_FontHeight(font_) + (lines - 1) * TTF_FontLineSkip(font_);
        return Size(float(widest), float(widest > 0 ? height : 0));
    }

    // Wrapping at width 0 breaks only at '\n', which single-line rendering would draw as a box.
    Ptr<Texture2D> render(std::string_view utf8) const override {
        return renderWrapped(utf8, 0, TextAlignment::Center);
    }

    Ptr<Texture2D> renderWrapped(std::string_view utf8, int wrapWidth,
                                 TextAlignment alignment) const override {
        const std::string text(utf8);
        if (measure(text).width <= 0) {
            return nullptr; // SDL_ttf refuses text of zero width
        }
        TTF_SetFontWrappedAlign(font_, wrappedAlignFor(alignment));
        SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
            font_, text.c_str(), SDL_Color{255, 255, 255, 255}, std::max(0, wrapWidth));
        if (!rendered) {
            log("fonts: cannot render text in %s: %s", name_.c_str(), TTF_GetError());
        }
        return textureFromSurface(rendered, "label:" + name_);
    }

    bool hasGlyph(char32_t codepoint) const override { return TTF_GlyphIsProvided32(font_, codepoint) != 0; }

private:
    TTF_Font* font_;
    std::string name_;
};

} // namespace

struct FontCache::Impl {
    std::map<std::pair<std::string, int>, std::unique_ptr<TtfFont>> fonts;
    std::set<std::string, std::less<>> missesLogged;

    void logMissOnce(std::string_view fontName, const char* why) {
        if (missesLogged.emplace(fontName).second) {
            log("font not found: %.*s (%s); its labels stay empty", int(fontName.size()), fontName.data(),
                why);
        }
    }
};

FontCache& FontCache::instance() {
    static FontCache cache;
    if (!cache.impl_) {
        cache.impl_ = std::make_shared<Impl>();
    }
    return cache;
}

Font* FontCache::font(std::string_view fontName, int pixelSize) {
    const std::string fullPath = FileUtils::instance().fullPathForFilename(fontName);
    if (fullPath.empty()) {
        impl_->logMissOnce(fontName, "no such file");
        return nullptr;
    }
    const int size = std::max(1, pixelSize);
    auto key = std::make_pair(fullPath, size);
    if (const auto found = impl_->fonts.find(key); found != impl_->fonts.end()) {
        return found->second.get();
    }
    if (!initTtfOnce()) {
        return nullptr;
    }
    // A file that is no font is remembered as null, so it is complained about once.
    TTF_Font* opened = TTF_OpenFont(fullPath.c_str(), size);
    std::unique_ptr<TtfFont> font;
    if (opened) {
        font = std::make_unique<TtfFont>(opened, std::string(fontName));
    } else {
        impl_->logMissOnce(fontName, TTF_GetError());
    }
    return impl_->fonts.emplace(std::move(key), std::move(font)).first->second.get();
}

void FontCache::removeAllFonts() {
    impl_->fonts.clear();
    impl_->missesLogged.clear();
}

} // namespace engine
