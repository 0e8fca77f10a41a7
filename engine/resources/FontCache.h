#pragma once
// TrueType fonts by file name and pixel size. A font file is read once, through FileUtils (so it may be an
// asset inside a package), and each pixel size gets a face of its own. A font that is not found or not
// readable is logged once and gives null; labels then measure and draw nothing.
#include <memory>
#include <string_view>

#include "engine/resources/Font.h"

namespace engine {

class FontCache {
public:
    static FontCache& instance();
    // fontName is a file name looked up through FileUtils ("FrLt DFGirl.ttf"). The cache owns the font.
    Font* font(std::string_view fontName, int pixelSize);
    void removeAllFonts();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace engine
