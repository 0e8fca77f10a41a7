#include "desktop/TreeDump.h"

#include <fstream>

#include <json/writer.h>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace wobblet::desktop {
namespace {

Json::Value pair(float first, float second) {
    Json::Value value(Json::arrayValue);
    value.append(first);
    value.append(second);
    return value;
}

} // namespace

Json::Value describeTree(const engine::Node& node) {
    Json::Value out(Json::objectValue);
    out["class"] = node.className();
    out["tag"] = node.tag();
    out["z"] = node.zOrder();
    out["position"] = pair(node.position().x, node.position().y);
    out["anchor"] = pair(node.anchorPoint().x, node.anchorPoint().y);
    out["size"] = pair(node.contentSize().width, node.contentSize().height);
    out["scale"] = pair(node.scaleX(), node.scaleY());
    out["rotation"] = node.rotation();
    out["visible"] = node.isVisible();
    out["opacity"] = node.opacity();
    if (auto texture = node.textureName(); !texture.empty()) {
        out["texture"] = texture;
    }
    if (auto frame = node.frameName(); !frame.empty()) {
        out["frame"] = frame;
    }
    if (auto text = node.text(); !text.empty()) {
        out["text"] = text;
    }
    Json::Value children(Json::arrayValue);
    for (const engine::Node* child : node.children()) {
        children.append(describeTree(*child));
    }
    out["children"] = children;
    return out;
}

bool writeTreeDump(const engine::Node& root, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    file << Json::writeString(builder, describeTree(root)) << '\n';
    file.close();
    if (!file) {
        engine::log("cannot write the tree dump to %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace wobblet::desktop
