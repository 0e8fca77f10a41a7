#include "engine/resources/TextLayout.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "engine/base/Utf8.h"

namespace engine {
namespace {

// Punctuation that must not begin a line, and punctuation that must not end one.
constexpr std::u32string_view kClosing = U"、。，．：；？！）」』】〉》〕ー…,.:;?!)]}";
constexpr std::u32string_view kOpening = U"（「『【〈《〔([{";

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\u3000';
}

// Ideographs, kana, Hangul, their punctuation and the full-width forms: text without spaces between words.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Far beyond any texture, so clamping to it loses nothing drawable, and sums of two stay in an int.
constexpr std::int64_t kFarPixels = std::int64_t(1) << 28;
int clampedPixels(std::int64_t pixels) {
    return int(std::clamp(pixels, -kFarPixels, kFarPixels));
}

// Pixels from 1/64 pixel, rounded down or up.
int floorPixels(std::int64_t sixtyFourths) {
    return clampedPixels(sixtyFourths >> 6);
}
int ceilPixels(std::int64_t sixtyFourths) {
    return floorPixels(sixtyFourths + 63);
}

// Glyphs drawn together for one or more code points: lines break only between clusters.
struct Cluster {
    std::size_t firstGlyph = 0, glyphEnd = 0;
    char32_t first = 0, last = 0; // its first and last code point
    std::int64_t advance = 0;
};

std::vector<Cluster> clustersOf(const std::vector<ShapedGlyph>& glyphs, std::u32string_view line) {
    std::vector<Cluster> clusters;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (clusters.empty() || glyphs[i].cluster != glyphs[clusters.back().firstGlyph].cluster) {
            clusters.push_back({i, i});
        }
        clusters.back().glyphEnd = i + 1;
        clusters.back().advance += glyphs[i].advance;
    }
    // A cluster's code points run up to where the next cluster's begin; clamped, whatever the shaper said.
    for (std::size_t k = 0; k < clusters.size(); ++k) {
        const std::size_t begin =
            std::min<std::size_t>(glyphs[clusters[k].firstGlyph].cluster, line.size() - 1);
        const std::size_t next =
            k + 1 < clusters.size() ? glyphs[clusters[k + 1].firstGlyph].cluster : line.size();
        clusters[k].first = line[begin];
        clusters[k].last = line[std::clamp(next, begin + 1, line.size()) - 1];
    }
    return clusters;
}

bool canBreakBefore(const Cluster& before, const Cluster& after) {
    if (isSpace(after.first)) {
        return false;
    }
    if (isSpace(before.last)) {
        return true;
    }
    if (kClosing.find(after.first) != std::u32string_view::npos ||
        kOpening.find(before.last) != std::u32string_view::npos) {
        return false;
    }
    return isCjk(before.last) || isCjk(after.first);
}

struct ClusterRange {
    std::size_t begin = 0, end = 0;
};

// Greedy: each line takes what fits. A space never makes a line too wide (it is dropped at a break), and
// every line takes at least one cluster.
std::vector<ClusterRange> breakLines(const std::vector<Cluster>& clusters, int wrapWidth) {
    const std::int64_t limit = std::int64_t(wrapWidth) * 64;
    std::vector<ClusterRange> lines;
    std::size_t start = 0;
    do {
        std::int64_t width = 0;
        std::optional<std::size_t> lastBreak;
        std::size_t end = start;
        for (; end < clusters.size(); ++end) {
            if (end > start && canBreakBefore(clusters[end - 1], clusters[end])) {
                lastBreak = end;
            }
            if (wrapWidth > 0 && end > start && !isSpace(clusters[end].first) &&
                width + clusters[end].advance > limit) {
                break;
            }
            width += clusters[end].advance;
        }
        const std::size_t next = end < clusters.size() && lastBreak ? *lastBreak : end;
        std::size_t lineEnd = next;
        while (next < clusters.size() && lineEnd > start && isSpace(clusters[lineEnd - 1].last)) {
            --lineEnd;
        }
        lines.push_back({start, lineEnd});
        start = next;
    } while (start < clusters.size());
    return lines;
}

// The ink of a line's glyphs, across, from the line's pen start.
struct InkRange {
    int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
    bool empty() const { return left > right; }
};

// Appends the paragraph's lines, each with its glyphs placed from its own pen start and baseline.
void addParagraph(const TextShaper& shaper, std::u32string_view paragraph, int wrapWidth, TextLayout& layout,
                  std::vector<InkRange>& inks, std::vector<InkBox>& glyphInks) {
    const std::vector<ShapedGlyph> glyphs =
        paragraph.empty() ? std::vector<ShapedGlyph>() : shaper.shape(paragraph);
    const std::vector<Cluster> clusters = clustersOf(glyphs, paragraph);
    for (const ClusterRange& range : breakLines(clusters, wrapWidth)) {
        TextLine line;
        line.firstGlyph = layout.glyphs.size();
        InkRange ink;
        std::int64_t pen = 0;
        for (std::size_t c = range.begin; c < range.end; ++c) {
            for (std::size_t g = clusters[c].firstGlyph; g < clusters[c].glyphEnd; ++g) {
                const ShapedGlyph& shaped = glyphs[g];
                const int x = floorPixels(pen + shaped.xOffset);
                layout.glyphs.push_back({shaped.glyph, x, -floorPixels(shaped.yOffset)});
                glyphInks.push_back(shaped.ink);
                ink.left = std::min(ink.left, x + shaped.ink.left);
                ink.right = std::max(ink.right, x + shaped.ink.right);
                pen += shaped.advance;
            }
        }
        line.glyphCount = layout.glyphs.size() - line.firstGlyph;
        line.width = std::max(0, ceilPixels(pen));
        layout.lines.push_back(line);
        inks.push_back(ink);
    }
}

int alignedStart(TextAlignment alignment, int blockWidth, int lineWidth) {
    switch (alignment) {
    case TextAlignment::Left:
        return 0;
    case TextAlignment::Right:
        return blockWidth - lineWidth;
    case TextAlignment::Center:
        break;
    }
    return (blockWidth - lineWidth) / 2;
}

} // namespace

TextLayout layoutText(const TextShaper& shaper, std::string_view utf8, int wrapWidth,
                      TextAlignment alignment) {
    std::u32string text = decodeUtf8(utf8);
    std::erase_if(text, [](char32_t c) { return c != U'\n' && isControl(c); });

    TextLayout layout;
    std::vector<InkRange> inks;    // one a line
    std::vector<InkBox> glyphInks; // one a glyph
    const std::u32string_view all(text);
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(all.find(U'\n', start), all.size());
        addParagraph(shaper, all.substr(start, end - start), wrapWidth, layout, inks, glyphInks);
        if (end == all.size()) {
            break;
        }
        start = end + 1;
    }

    int advanceWidth = 0;
    for (const TextLine& line : layout.lines) {
        advanceWidth = std::max(advanceWidth, line.width);
    }
    // Ink may reach out of the advance (a "j" to the left); the block grows to hold it.
    int left = 0, right = advanceWidth;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        layout.lines[i].x = alignedStart(alignment, advanceWidth, layout.lines[i].width);
        if (!inks[i].empty()) {
            left = std::min(left, layout.lines[i].x + inks[i].left);
            right = std::max(right, layout.lines[i].x + inks[i].right);
        }
    }
    if (right - left <= 0) {
        return {};
    }

    const FontMetrics metrics = shaper.metrics();
    int inkTop = 0, inkBottom = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        line.x -= left;
        line.top = clampedPixels(std::int64_t(i) * metrics.lineSkip);
        for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            PlacedGlyph& glyph = layout.glyphs[g];
            glyph.x += line.x;
            glyph.y += line.top + metrics.ascent;
            inkTop = std::min(inkTop, glyph.y + glyphInks[g].top);
            inkBottom = std::max(inkBottom, glyph.y + glyphInks[g].bottom);
        }
    }
    layout.width = right - left;
    layout.height = clampedPixels(std::int64_t(layout.lines.back().top) + metrics.height);
    layout.inkAbove = -inkTop;
    layout.inkBelow = std::max(0, inkBottom - layout.height);
    return layout;
}

} // namespace engine
