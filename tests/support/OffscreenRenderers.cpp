/*
 * Compile-time switches decide which backends exist here. The name list, the factory and the
 * texture count test the same two macros, so a new backend needs a branch in each. A caller takes
 * a name from the list, gives it to the factory and can pass the renderer it gets to the count.
 */
#include "support/OffscreenRenderers.h"

#include <stdexcept>

#ifdef WOBBLET_TEST_GLES2
#include "engine/render/egl/EglOffscreenRenderer.h"
#endif
#ifdef WOBBLET_TEST_SDL
#include "engine/render/sdl/SdlRenderer.h"
#endif

namespace wobblet::test {

const std::vector<std::string>& offscreenRendererNames() {
    static const std::vector<std::string> names = {
#ifdef WOBBLET_TEST_GLES2
        "gles2",
#endif
#ifdef WOBBLET_TEST_SDL
        "sdl",
#endif
    };
    return names;
}

std::unique_ptr<engine::Renderer> makeOffscreenRenderer(std::string_view name, int widthPixels,
                                                        int heightPixels) {
#ifdef WOBBLET_TEST_GLES2
    if (name == "gles2") {
        return engine::EglOffscreenRenderer::create(widthPixels, heightPixels);
    }
#endif
#ifdef WOBBLET_TEST_SDL
    if (name == "sdl") {
        return engine::SdlRenderer::createOffscreen(widthPixels, heightPixels);
    }
#endif
    // A build without WOBBLET_TEST_SDL ends here for "sdl", as does an unknown name.
    return nullptr;
}

std::size_t cachedTextureCount(const engine::Renderer& renderer) {
#ifdef WOBBLET_TEST_GLES2
    if (auto* gles2 = dynamic_cast<const engine::EglOffscreenRenderer*>(&renderer)) {
        return gles2->gles2().cachedTextureCount();
    }
#endif
#ifdef WOBBLET_TEST_SDL
    if (auto* sdl = dynamic_cast<const engine::SdlRenderer*>(&renderer)) {
        return sdl->cachedTextureCount();
    }
#endif
    // Throwing keeps an unsupported renderer class from passing for one with 0 textures.
    throw std::invalid_argument(std::string("no texture count for the renderer ") + renderer.name());
}

} // namespace wobblet::test
