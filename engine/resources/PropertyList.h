#pragma once
// Reading Apple XML property lists (the sprite-sheet format) on top of pugixml, and the "{x,y}" and
// "{{x,y},{w,h}}" strings they hold. Every reader returns nothing for malformed input instead of throwing;
// the documents come from files and must never crash the program. The xml nodes handed out belong to the
// caller's pugi::xml_document and die with it.
#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace engine::plist {

// The root <dict> of a parsed document, or an empty node when there is none.
pugi::xml_node rootDict(const pugi::xml_document& document);
// The value element that follows <key>key</key> in a <dict>, or an empty node.
pugi::xml_node valueForKey(pugi::xml_node dict, std::string_view key);
// The value element that follows this <key>, or an empty node (when a key follows, or nothing).
pugi::xml_node valueAfterKey(pugi::xml_node key);
bool isDict(pugi::xml_node node);

// Scalars: <string>, <integer>/<real> (numbers also accepted as strings), <true/>/<false/>.
std::optional<std::string> stringValue(pugi::xml_node node);
std::optional<float> numberValue(pugi::xml_node node);
std::optional<bool> boolValue(pugi::xml_node node);

// Geometry strings; nothing unless the text is exactly of that shape with finite numbers.
std::optional<Vec2> parsePoint(std::string_view text);
std::optional<Size> parseSize(std::string_view text);
std::optional<Rect> parseRect(std::string_view text);

// A name from a file made safe for one log line: control characters replaced, long names cut.
std::string printable(std::string_view name);

} // namespace engine::plist
