#pragma once
// TrueType fonts (SDL_ttf), cached by file and pixel size. A font that is not found is logged once and
// gives null; labels then measure and draw nothing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/resources/TextLayout.h"

namespace engine {

class Texture2D;
template <class T>
class Ptr;

// A font of the cache; the cache owns it, so holders must look it up again after removeAllFonts.
class Font {
public:
    virtual ~Font() = default;
    // Size of the rendered text in pixels (one line; '\n' starts a new line).
    virtual Size measure(std::string_view utf8) const = 0;
    // White text on transparent, RGBA; lines centred within the widest.
    virtual Ptr<Texture2D> render(std::string_view utf8) const = 0;
    // Wrapped at spaces (or anywhere in a word too long) to at most wrapWidth pixels, lines aligned.
    virtual Ptr<Texture2D> renderWrapped(std::string_view utf8, int wrapWidth,
                                         TextAlignment alignment) const = 0;
    virtual bool hasGlyph(char32_t codepoint) const = 0;
};

class FontCache {
public:
    static FontCache& instance();
    // fontName is a file name looked up through FileUtils ("FrLt DFGirl.ttf").
    Font* font(std::string_view fontName, int pixelSize);
    void removeAllFonts();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace engine
