#include "engine/base/Utf8.h"

namespace engine {
namespace {

// What a first byte announces: the sequence's length (0 when no sequence starts with it) and the range of
// its second byte, which rules out overlong forms, surrogates and values past U+10FFFF.
struct LeadByte {
    int length = 0;
    unsigned char secondMin = 0x80, secondMax = 0xBF;
};

LeadByte leadByte(unsigned char byte) {
    if (byte < 0x80) {
        return {1};
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2};
    }
    if (byte == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (byte == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (byte >= 0xE1 && byte <= 0xEF) {
        return {3};
    }
    if (byte == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (byte == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    if (byte >= 0xF1 && byte <= 0xF3) {
        return {4};
    }
    return {};
}

} // namespace

std::u32string decodeUtf8(std::string_view text, std::size_t* dropped) {
    std::u32string points;
    points.reserve(text.size());
    std::size_t faults = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const LeadByte form = leadByte(lead);
        if (form.length == 0) {
            ++faults;
            ++i;
            continue;
        }
        char32_t point = form.length == 1 ? lead : lead & (0x7F >> form.length);
        // The longest start of a valid sequence counts as one fault; the byte that broke it is read again
        // as the start of what follows.
        std::size_t next = i + 1;
        for (int k = 1; k < form.length && next < text.size(); ++k, ++next) {
            const auto byte = static_cast<unsigned char>(text[next]);
            if (byte < (k == 1 ? form.secondMin : 0x80) || byte > (k == 1 ? form.secondMax : 0xBF)) {
                break;
            }
            point = (point << 6) | (byte & 0x3F);
        }
        if (next - i == std::size_t(form.length)) {
            points += point;
        } else {
            ++faults;
        }
        i = next;
    }
    if (dropped) {
        *dropped = faults;
    }
    return points;
}

} // namespace engine
