#pragma once
// Text laid out in lines, ready to draw. '\n' starts a new line. With a wrap width, a line that would grow
// wider breaks after its last space (the spaces at the break are dropped), between two CJK characters
// (never before closing or after opening punctuation), or, inside a word wider than the whole line,
// between two characters. Ill-formed UTF-8 and control characters are dropped.
//
// The layout is pure: the glyphs and their advances come from a TextShaper (a Font, or a stand-in in
// tests), and nothing is drawn. Units are pixels, origin at the top-left of the text's block, y down. The
// block holds every line's advance and height and, across, every glyph's ink; ink that reaches above or
// below the lines (a descender deeper than the font's descent) is counted apart, for the texture to hold.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlignment { Left, Center, Right };

// Where a glyph leaves ink, in pixels from its origin on the baseline, y down.
struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One glyph of a shaped line. cluster is the index of the first code point it draws; the glyphs of a line
// come left to right with clusters that never decrease.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;
    std::int32_t advance = 0, xOffset = 0, yOffset = 0; // 1/64 pixel; yOffset is up
    InkBox ink;
};

struct FontMetrics {
    int ascent = 0;   // from a line's top down to its baseline
    int height = 0;   // of one line
    int lineSkip = 0; // from one line's top to the next
};

class TextShaper {
public:
    virtual ~TextShaper() = default;
    virtual FontMetrics metrics() const = 0;
    virtual std::vector<ShapedGlyph> shape(std::u32string_view line) const = 0;
};

struct PlacedGlyph {
    std::uint32_t glyph = 0;
    int x = 0, y = 0; // the glyph's origin, on its line's baseline
};

struct TextLine {
    int x = 0, top = 0; // where the line's pen starts, and the line's top
    int width = 0;      // the line's advance
    std::size_t firstGlyph = 0, glyphCount = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    int width = 0, height = 0;      // 0 x 0, with no lines, when nothing in the text has width
    int inkAbove = 0, inkBelow = 0; // rows of ink beyond the block's top and bottom
};

// wrapWidth is in pixels; 0 or less breaks lines only at '\n'. Lines are aligned within the widest one.
TextLayout layoutText(const TextShaper& shaper, std::string_view utf8, int wrapWidth,
                      TextAlignment alignment);

} // namespace engine
