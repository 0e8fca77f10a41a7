#pragma once
// The running scene's node tree as JSON, for tests and tools that drive the program from outside: for each
// node its class, tag, z, position, anchor, size, scale, rotation, visible, opacity, and where they apply
// texture, frame and text, then its children in draw order.
#include <string>

#include <json/value.h>

namespace engine {
class Node;
}

namespace wobblet::desktop {

Json::Value describeTree(const engine::Node& root);
// Writes the tree to a file; returns false (with a log line that says why) when it cannot.
bool writeTreeDump(const engine::Node& root, const std::string& path);

} // namespace wobblet::desktop
