#pragma once
// The GLES 2 renderer's textures: a Texture2D is uploaded on first use and again when its version changes;
// the upload holds the Texture2D, and goes (deleted) once nobody else holds it and a frame did not draw
// it. Pictures of any size: without mipmaps and clamped to the edge, GLES 2 takes non-power-of-two sizes.
// One larger than the context's GL_MAX_TEXTURE_SIZE is logged once by name and not drawn. Every call
// needs the cache's context current; forget() drops the uploads without deleting them when that context
// is gone.
#include <GLES2/gl2.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

class Gles2TextureCache {
public:
    // filter: GL_NEAREST (exact texels) or GL_LINEAR (smooth scaling).
    explicit Gles2TextureCache(GLint filter) : filter_(filter) {}
    ~Gles2TextureCache(); // deletes the uploads
    Gles2TextureCache(const Gles2TextureCache&) = delete;
    Gles2TextureCache& operator=(const Gles2TextureCache&) = delete;

    // The texture to bind for the picture, uploaded first when needed; 0 when it cannot be drawn.
    GLuint textureFor(const Texture2D& texture);
    // After each frame: deletes the uploads whose Texture2D nobody else holds that this frame did not draw.
    void endFrame();
    void forget();

    std::size_t size() const { return entries_.size(); }
    // Uploads made since the cache was created: a new picture, a new version, each after a lost context.
    std::size_t uploadCount() const { return uploads_; }

private:
    struct Entry {
        Ptr<Texture2D> source; // keeps the key pointer valid while the upload exists
        unsigned version = 0;
        GLuint name = 0; // 0: it cannot be drawn, kept so that it is not tried every frame
        bool usedThisFrame = false;
    };

    GLuint upload(const Texture2D& texture);
    bool fits(const Texture2D& texture);
    void remove(std::unordered_map<const Texture2D*, Entry>::iterator entry);

    GLint filter_;
    std::unordered_map<const Texture2D*, Entry> entries_;
    const Entry* lastUsed_ = nullptr; // a run of quads shares a texture: one lookup for the whole run
    GLint maxSize_ = 0;               // the context's limit; 0 until asked
    std::unordered_set<std::string> oversizeLogged_;
    std::size_t uploads_ = 0;
};

} // namespace engine
