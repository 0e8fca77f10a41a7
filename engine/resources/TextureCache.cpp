#include "engine/resources/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(std::string_view name) {
    const std::string fullPath = FileUtils::instance().fullPathForFilename(name);
    if (fullPath.empty()) {
        if (missesLogged_.emplace(name).second) {
            log("picture not found: %.*s", int(name.size()), name.data());
        }
        return nullptr;
    }
    if (auto found = textures_.find(fullPath); found != textures_.end()) {
        return found->second;
    }
    // The name stays as the caller gave it: that is what tree dumps and tests read. A file that cannot be
    // decoded is remembered as null, so the decoder's complaint comes once.
    Ptr<Texture2D> texture = Texture2D::createFromFile(fullPath, std::string(name));
    return textures_.emplace(fullPath, std::move(texture)).first->second;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    missesLogged_.clear();
}

} // namespace engine
