#include "engine/render/UnchangedFrameSkipper.h"

#include "engine/resources/Texture2D.h"

namespace engine {
namespace {

bool sameQuad(const DrawQuad& a, const DrawQuad& b) {
    return a.texture == b.texture && a.textureRect == b.textureRect && a.rotated == b.rotated &&
           a.flipX == b.flipX && a.localRect == b.localRect && a.transform == b.transform &&
           a.opacity == b.opacity && a.color == b.color;
}

unsigned versionOf(const DrawQuad& quad) {
    return quad.texture ? quad.texture->version() : 0;
}

} // namespace

UnchangedFrameSkipper::UnchangedFrameSkipper(Renderer& target) : target_(target) {}

UnchangedFrameSkipper::~UnchangedFrameSkipper() = default;

void UnchangedFrameSkipper::present(const DrawList& list) {
    ++presented_;
    if (!stale_ && equalsShown(list)) {
        return;
    }
    // Remembered first: the target then sees the textures of the frame before held only by their owners,
    // as it would without the skipper, and lets the uploads of those that are gone go.
    remember(list);
    target_.present(list);
    stale_ = false;
    ++drawn_;
}

void UnchangedFrameSkipper::redrawNow(const FrameViewport& viewport) {
    if (drawn_ == 0) {
        return;
    }
    shown_.setViewport(viewport);
    target_.present(shown_);
    ++drawn_;
}

bool UnchangedFrameSkipper::equalsShown(const DrawList& list) const {
    const std::vector<DrawQuad>& quads = list.quads();
    const std::vector<DrawQuad>& shown = shown_.quads();
    if (list.viewport() != shown_.viewport() || quads.size() != shown.size()) {
        return false;
    }
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (!sameQuad(quads[i], shown[i]) || versionOf(quads[i]) != shownVersions_[i]) {
            return false;
        }
    }
    return true;
}

void UnchangedFrameSkipper::remember(const DrawList& list) {
    // The holds of the frame before go only once the new ones are taken, so that a texture in both
    // frames stays alive throughout; both lists keep their room, so steady frames allocate nothing.
    std::swap(shownTextures_, releasedTextures_);
    shownTextures_.clear();
    shown_.clear();
    shownVersions_.clear();
    shown_.setViewport(list.viewport());
    const Texture2D* lastHeld = nullptr;
    for (const DrawQuad& quad : list.quads()) {
        shown_.add(quad);
        shownVersions_.push_back(versionOf(quad));
        if (quad.texture && quad.texture != lastHeld) {
            // The list hands out const pointers; holding one changes no pixels.
            shownTextures_.emplace_back(const_cast<Texture2D*>(quad.texture));
            lastHeld = quad.texture;
        }
    }
    releasedTextures_.clear();
}

} // namespace engine
