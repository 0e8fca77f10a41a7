#pragma once
// Looking at the running scene from outside, as a player looks at the screen: finding a screen or a button
// and where it shows. Read-only; the nodes returned belong to the tree and live only until it changes.
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace wobblet::desktop {

// The first node of type T in the subtree (depth first, draw order), or null.
template <class T>
T* findNode(engine::Node* root) {
    if (!root) {
        return nullptr;
    }
    if (auto* match = dynamic_cast<T*>(root)) {
        return match;
    }
    for (engine::Node* child : root->children()) {
        if (T* match = findNode<T>(child)) {
            return match;
        }
    }
    return nullptr;
}

// The first node that is shown and whose picture is `picture` ("menu/menu_button1_1.png"), or null.
engine::Node* findShownPicture(engine::Node* root, std::string_view picture);
// True when the node and all its parents are visible and it is on the stage.
bool isShown(const engine::Node& node);
// The centre of the node's content rectangle in design (world) units.
engine::Vec2 worldCentre(const engine::Node& node);

} // namespace wobblet::desktop
