#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"

namespace engine {

Ptr<SpriteBatchNode> SpriteBatchNode::create(std::string_view pictureName, unsigned /*capacity*/) {
    Ptr<SpriteBatchNode> batch(new SpriteBatchNode());
    batch->texture_ = TextureCache::instance().addImage(pictureName);
    batch->pictureName_ = std::string(pictureName);
    return batch;
}

// The subtree is drawn into a scratch list first, so that quads of another texture can be left out.
void SpriteBatchNode::visit(DrawList& list, const Affine& parentTransform) const {
    scratch_.clear();
    Node::visit(scratch_, parentTransform);
    for (const DrawQuad& quad : scratch_.quads()) {
        if (quad.texture == texture_) {
            list.add(quad);
            continue;
        }
        const std::string stray = quad.texture ? quad.texture->name() : std::string("(none)");
        if (strayLogged_.insert(stray).second) {
            log("sprite batch %s: a child shows texture %s; not drawn", pictureName_.c_str(), stray.c_str());
        }
    }
}

std::string SpriteBatchNode::textureName() const {
    return pictureName_;
}

} // namespace engine
