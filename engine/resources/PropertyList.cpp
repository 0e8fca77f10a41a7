/*
 * Turns property-list nodes and their geometry strings into typed values, or nothing when they do
 * not match. The node functions step through a dict's alternating key and value elements, and an
 * empty node passes through them as a plain miss, so lookups can be chained without checks
 * between. The text parsers share one string_view cursor: consume and consumeNumber cut what they
 * accept off its front, larger shapes are built from them, and the public functions then require
 * that only spaces remain.
 */
#include "engine/resources/PropertyList.h"

#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

namespace engine::plist {
namespace {

// Counted in bytes, before the "..." that marks a cut, so the longest result has 123.
constexpr std::size_t kLongestPrintedName = 120;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void skipSpaces(std::string_view& text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
}

// On a mismatch the leading spaces are gone but the mismatched character stays in text.
bool consume(std::string_view& text, char expected) {
    skipSpaces(text);
    if (text.empty() || text.front() != expected) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// The characters a decimal number is written with (no hexadecimal, no "inf" or "nan").
bool isNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// A decimal number, with one optional sign. Read by a stream in the classic locale, which reads the same
// whatever locale the process runs in (std::from_chars for float is missing from the NDK's libc++).
std::optional<float> consumeNumber(std::string_view& text) {
    skipSpaces(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::size_t length = 0;
    while (length < text.size() && isNumberCharacter(text[length])) {
        ++length;
    }
    // One plus sign was removed above, so a second one, as in "++5", is refused here.
    if (length == 0 || text.front() == '+') {
        return std::nullopt;
    }
    std::istringstream in{std::string(text.substr(0, length))};
    in.imbue(std::locale::classic());
    float value = 0;
    in >> value;
    // A number too large for a float, such as "1e99", sets the fail state and is refused.
    if (in.fail() || !std::isfinite(value)) {
        return std::nullopt;
    }
    // The stream may stop before the token does: "1-2" reads as 1 and leaves "-2" in text. At the
    // end of the stream tellg would return -1, so the whole token length is used instead.
    text.remove_prefix(in.eof() ? length : static_cast<std::size_t>(in.tellg()));
    return value;
}

// "{a,b}" at the front of text.
std::optional<Vec2> consumePair(std::string_view& text) {
    if (!consume(text, '{')) {
        return std::nullopt;
    }
    const std::optional<float> first = consumeNumber(text);
    if (!first || !consume(text, ',')) {
        return std::nullopt;
    }
    const std::optional<float> second = consumeNumber(text);
    if (!second || !consume(text, '}')) {
        return std::nullopt;
    }
    return Vec2(*first, *second);
}

bool atEnd(std::string_view text) {
    skipSpaces(text);
    return text.empty();
}

} // namespace

pugi::xml_node rootDict(const pugi::xml_document& document) {
    const pugi::xml_node root = document.child("plist").child("dict");
    return root ? root : document.child("dict");
}

// The first matching key decides, even when it has no value; later duplicates are not looked at.
pugi::xml_node valueForKey(pugi::xml_node dict, std::string_view key) {
    for (pugi::xml_node child = dict.child("key"); child; child = child.next_sibling("key")) {
        if (key == child.text().get()) {
            return valueAfterKey(child);
        }
    }
    return {};
}

pugi::xml_node valueAfterKey(pugi::xml_node key) {
    pugi::xml_node value = key.next_sibling();
    while (value && value.type() != pugi::node_element) {
        value = value.next_sibling();
    }
    // A key directly after a key means the value is missing. Returning that key would pair every
    // later lookup wrongly.
    return value && std::strcmp(value.name(), "key") != 0 ? value : pugi::xml_node();
}

bool isDict(pugi::xml_node node) {
    return node && std::strcmp(node.name(), "dict") == 0;
}

std::optional<std::string> stringValue(pugi::xml_node node) {
    if (!node || std::strcmp(node.name(), "string") != 0) {
        return std::nullopt;
    }
    return std::string(node.text().get());
}

std::optional<float> numberValue(pugi::xml_node node) {
    const char* name = node ? node.name() : "";
    if (std::strcmp(name, "integer") != 0 && std::strcmp(name, "real") != 0 &&
        std::strcmp(name, "string") != 0) {
        return std::nullopt;
    }
    std::string_view text = node.text().get();
    const std::optional<float> value = consumeNumber(text);
    // Trailing text spoils the number: "12px" gives nothing, "12 " gives 12.
    return value && atEnd(text) ? value : std::nullopt;
}

std::optional<bool> boolValue(pugi::xml_node node) {
    if (!node) {
        return std::nullopt;
    }
    if (std::strcmp(node.name(), "true") == 0) {
        return true;
    }
    if (std::strcmp(node.name(), "false") == 0) {
        return false;
    }
    return std::nullopt;
}

std::optional<Vec2> parsePoint(std::string_view text) {
    const std::optional<Vec2> pair = consumePair(text);
    return pair && atEnd(text) ? pair : std::nullopt;
}

std::optional<Size> parseSize(std::string_view text) {
    const std::optional<Vec2> pair = parsePoint(text);
    if (!pair || pair->x < 0 || pair->y < 0) {
        return std::nullopt;
    }
    return Size(pair->x, pair->y);
}

// For "{{2,3},{10,20}}" the outer brace goes first, then the two pairs with the comma between,
// then the closing brace. Negative sizes are refused, but a negative origin passes.
std::optional<Rect> parseRect(std::string_view text) {
    if (!consume(text, '{')) {
        return std::nullopt;
    }
    const std::optional<Vec2> origin = consumePair(text);
    if (!origin || !consume(text, ',')) {
        return std::nullopt;
    }
    const std::optional<Vec2> size = consumePair(text);
    if (!size || !consume(text, '}') || !atEnd(text) || size->x < 0 || size->y < 0) {
        return std::nullopt;
    }
    return Rect(*origin, Size(size->x, size->y));
}

std::string printable(std::string_view name) {
    const bool cut = name.size() > kLongestPrintedName;
    std::string out(name.substr(0, kLongestPrintedName));
    for (char& c : out) {
        // Without the cast, bytes of UTF-8 text would be negative where char is signed, and would
        // be replaced as if they were control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return cut ? out + "..." : out;
}

} // namespace engine::plist
