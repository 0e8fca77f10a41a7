// Label layout on arbitrary bytes as text, in the game's font, with an arbitrary size, wrap width, box and
// alignment. Beyond not crashing: the lines hold every glyph once and in order, stand inside the block one
// line skip apart and are aligned as asked; a label of the text measures finite and draws at most one
// quad, whose texture is the layout's block and ink.
//
// The input: alignment, pixel size, wrap width (2 bytes), the label's box (two floats, any bits), text.
#include <cmath>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/DrawList.h"
#include "engine/resources/FontCache.h"
#include "engine/scene/LabelTTF.h"

namespace {

using wobblet::fuzz::fail;

// Every input takes two paths through the text code: straight through layoutText and Font::render,
// and through a LabelTTF made from the same text, pixel size and alignment. LLVMFuzzerInitialize
// opens the font beforehand, so a missing font shows at start and not as the fault of some input.
// Inputs shorter than the header are skipped, which lets readInput index its bytes unchecked. The
// check functions return nothing; a broken rule goes to fail.
const std::string kFont = std::string(WOBBLET_SOURCE_RESOURCES) + "/FrLt DFGirl.ttf";
// 1 byte of alignment, 1 of size, 2 of wrap width and two 4-byte floats make 12. An input of
// exactly 12 bytes is valid and has an empty text.
constexpr std::size_t kHeaderSize = 12;

struct Input {
    engine::TextAlignment alignment = engine::TextAlignment::Center;
    int pixelSize = 1;
    int wrapWidth = 0;
    engine::Size box;
    // A view into the bytes given to readInput, not a copy, so it is good only as long as they
    // are.
    std::string_view text;
};

Input readInput(std::string_view bytes) {
    Input input;
    // Through unsigned char, because a plain char may be signed: 0xFF would then read as -1 and
    // spoil the remainders and the wrap width.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    input.alignment = static_cast<engine::TextAlignment>(byte(0) % 3);
    // Runs from 1 to 96, never 0: byte 95 gives 96, byte 96 gives 1 again, byte 255 gives 64.
    input.pixelSize = 1 + byte(1) % 96;
    // Low byte first: 0x2C 0x01 gives 300. The range is 0 to 65535, so a negative width is not
    // tried.
    input.wrapWidth = byte(2) | (byte(3) << 8);
    float box[2];
    // Copied bit for bit, as offset 4 need not be aligned for a float. NaN, infinities and
    // negative sides pass through on purpose.
    std::memcpy(box, bytes.data() + 4, sizeof box);
    input.box = engine::Size(box[0], box[1]);
    input.text = bytes.substr(kHeaderSize);
    return input;
}

// Needs at least one line, since front() is undefined on an empty list. Lines are compared with
// the first one, not with the block's edges; checkLayout tests those.
void checkAligned(const engine::TextLayout& layout, engine::TextAlignment alignment) {
    const engine::TextLine& first = layout.lines.front();
    for (const engine::TextLine& line : layout.lines) {
        // Centres are compared doubled, to avoid halves, and may differ by 1 for an odd remainder.
        // With a first line at x 0 and width 10, a line of width 7 passes at x 1 (9 against 10)
        // and fails at x 3 (13).
        const bool aligned = alignment == engine::TextAlignment::Left ? line.x == first.x
                             : alignment == engine::TextAlignment::Right
                                 ? line.x + line.width == first.x + first.width
                                 : std::abs((2 * line.x + line.width) - (2 * first.x + first.width)) <= 1;
        if (!aligned) {
            fail("lines are not aligned as asked");
        }
    }
}

void checkLayout(const engine::TextLayout& layout, const engine::Font& font,
                 engine::TextAlignment alignment) {
    // Must return here: back() and front() below need a line.
    if (layout.lines.empty()) {
        if (!layout.glyphs.empty() || layout.width != 0 || layout.height != 0) {
            fail("a layout without lines has glyphs or a size");
        }
        return;
    }
    const engine::FontMetrics metrics = font.metrics();
    std::size_t nextGlyph = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const engine::TextLine& line = layout.lines[i];
        // The running count exposes gaps, overlaps and swapped lines: counts of 3 and 2 require
        // first glyphs 0 and 3. With a line skip of 20 the tops are 0, 20 and 40.
        if (line.firstGlyph != nextGlyph || line.top != int(i) * metrics.lineSkip) {
            fail("lines do not follow each other");
        }
        if (line.x < 0 || line.width < 0 || line.x + line.width > layout.width) {
            fail("a line reaches out of the block");
        }
        nextGlyph += line.glyphCount;
    }
    // The count must end at the last glyph, or some belong to no line. The last line adds its full
    // height, not a skip: three lines with skip 20 and height 24 make 40 + 24 = 64.
    if (nextGlyph != layout.glyphs.size() || layout.width <= 0 ||
        layout.height != layout.lines.back().top + metrics.height || layout.inkAbove < 0 ||
        layout.inkBelow < 0) {
        fail("the block does not hold its lines");
    }
    checkAligned(layout, alignment);
}

bool isFinite(engine::Rect rect) {
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

// The wrap width plays no part here; the label gets the box instead, whose floats may be NaN or
// infinite, and must still measure finite.
void checkLabel(const Input& input) {
    const engine::Ptr<engine::LabelTTF> label =
        engine::LabelTTF::create(input.text, kFont, float(input.pixelSize), input.box, input.alignment);
    const engine::Size size = label->contentSize();
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) {
        fail("a label measured a size that is no number");
    }
    engine::DrawList list;
    label->draw(list, engine::Affine());
    if (list.quads().size() > 1) {
        fail("a label drew more than one quad");
    }
    for (const engine::DrawQuad& quad : list.quads()) {
        // The sides are tested before the product, so no negative side is cast to size_t. A
        // texture of 10 by 5 needs 200 bytes.
        if (!isFinite(quad.localRect) || quad.texture->pixelsWide() <= 0 || quad.texture->pixelsHigh() <= 0 ||
            quad.texture->pixels().size() !=
                std::size_t(quad.texture->pixelsWide()) * std::size_t(quad.texture->pixelsHigh()) * 4) {
            fail("a label drew a texture that is not its layout");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wobblet::fuzz::silenceLog();
    if (!engine::FontCache::instance().font(kFont, 20)) {
        fail("the game's font does not open");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) {
        return 0;
    }
    const Input input = readInput(wobblet::fuzz::bytesOf(data, size));
    engine::Font* font = engine::FontCache::instance().font(kFont, input.pixelSize);
    if (!font) {
        fail("the game's font does not open at a pixel size");
    }
    const engine::TextLayout layout = engine::layoutText(*font, input.text, input.wrapWidth, input.alignment);
    checkLayout(layout, *font, input.alignment);
    const engine::Ptr<engine::Texture2D> texture = font->render(layout, "fuzz");
    // No texture at all is accepted. Ink outside the block adds rows but no columns: height 64
    // with 2 above and 3 below needs 69 rows.
    if (texture && (texture->pixelsWide() != layout.width ||
                    texture->pixelsHigh() != layout.inkAbove + layout.height + layout.inkBelow)) {
        fail("the texture is not the size of the layout");
    }
    checkLabel(input);
    return 0;
}
