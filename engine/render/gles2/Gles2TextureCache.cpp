#include "engine/render/gles2/Gles2TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/QuadGeometry.h"
#include "engine/resources/Texture2D.h"

namespace engine {

Gles2TextureCache::~Gles2TextureCache() {
    for (const auto& [key, entry] : entries_) {
        if (entry.name) {
            glDeleteTextures(1, &entry.name);
        }
    }
}

GLuint Gles2TextureCache::textureFor(const Texture2D& texture) {
    if (lastUsed_ && lastUsed_->source.get() == &texture && lastUsed_->version == texture.version()) {
        return lastUsed_->name;
    }
    auto found = entries_.find(&texture);
    if (found != entries_.end() && found->second.version == texture.version()) {
        found->second.usedThisFrame = true;
        lastUsed_ = &found->second;
        return found->second.name;
    }
    lastUsed_ = nullptr;
    if (found != entries_.end()) {
        remove(found);
    }
    if (!hasUsablePixels(texture)) {
        return 0;
    }
    // The draw list hands out const pointers; holding the picture changes none of its pixels.
    Entry& entry = entries_[&texture];
    entry = {Ptr<Texture2D>(const_cast<Texture2D*>(&texture)), texture.version(), upload(texture), true};
    lastUsed_ = &entry;
    return entry.name;
}

void Gles2TextureCache::endFrame() {
    lastUsed_ = nullptr; // the next frame's first lookup marks it used again
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& entry = it->second;
        if (!entry.usedThisFrame && entry.source->refCount() == 1) {
            auto gone = it++;
            remove(gone);
        } else {
            entry.usedThisFrame = false;
            ++it;
        }
    }
}

void Gles2TextureCache::forget() {
    entries_.clear();
    lastUsed_ = nullptr;
    maxSize_ = 0;
}

GLuint Gles2TextureCache::upload(const Texture2D& texture) {
    if (!fits(texture)) {
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4); // rows of four-byte pixels
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.pixelsWide(), texture.pixelsHigh(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    ++uploads_;
    return name;
}

bool Gles2TextureCache::fits(const Texture2D& texture) {
    if (maxSize_ == 0) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
    }
    if (texture.pixelsWide() <= maxSize_ && texture.pixelsHigh() <= maxSize_) {
        return true;
    }
    if (oversizeLogged_.insert(texture.name()).second) {
        log("GLES 2: texture %s is %d x %d pixels, larger than this GPU's limit of %d; it is not drawn",
            texture.name().c_str(), texture.pixelsWide(), texture.pixelsHigh(), int(maxSize_));
    }
    return false;
}

void Gles2TextureCache::remove(std::unordered_map<const Texture2D*, Entry>::iterator entry) {
    if (entry->second.name) {
        glDeleteTextures(1, &entry->second.name);
    }
    if (lastUsed_ == &entry->second) {
        lastUsed_ = nullptr;
    }
    entries_.erase(entry);
}

} // namespace engine
