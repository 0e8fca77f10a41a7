#include "desktop/SceneQuery.h"

#include <string>

namespace wobblet::desktop {

engine::Node* findShownPicture(engine::Node* root, std::string_view picture) {
    if (!root || !root->isVisible()) {
        return nullptr;
    }
    // The engine may report the file it resolved; the picture's own name ends it either way.
    const std::string name = root->textureName();
    if (name.ends_with(picture) &&
        (name.size() == picture.size() || name[name.size() - picture.size() - 1] == '/') && isShown(*root)) {
        return root;
    }
    for (engine::Node* child : root->children()) {
        if (engine::Node* match = findShownPicture(child, picture)) {
            return match;
        }
    }
    return nullptr;
}

bool isShown(const engine::Node& node) {
    if (!node.isRunning()) {
        return false;
    }
    for (const engine::Node* n = &node; n; n = n->parent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

engine::Vec2 worldCentre(const engine::Node& node) {
    const engine::Size size = node.contentSize();
    return node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

} // namespace wobblet::desktop
