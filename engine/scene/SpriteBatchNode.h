#pragma once
// A parent for many sprites of one texture, drawn as one batch. A child showing another texture is logged
// once and not drawn (it would be drawn with the wrong texture on a GPU batch).
#include <set>
#include <string>
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteBatchNode : public Node {
public:
    // pictureName is looked up through FileUtils; capacity is a hint for the number of children.
    static Ptr<SpriteBatchNode> create(std::string_view pictureName, unsigned capacity = 29);
    Texture2D* texture() const { return texture_; }
    void visit(DrawList& list, const Affine& parentTransform) const override;
    std::string textureName() const override;

protected:
    SpriteBatchNode() = default;

private:
    Ptr<Texture2D> texture_;
    std::string pictureName_;
    mutable DrawList scratch_;                  // reused every frame, so steady frames allocate nothing
    mutable std::set<std::string> strayLogged_; // textures of children already complained about
};

} // namespace engine
