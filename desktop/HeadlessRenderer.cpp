#include "desktop/HeadlessRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#ifdef WOBBLET_WITH_GLES2
#include "engine/render/egl/EglOffscreenRenderer.h"
#endif

namespace wobblet::desktop {
namespace {

std::unique_ptr<engine::Renderer> glesRenderer(int width, int height) {
#ifdef WOBBLET_WITH_GLES2
    auto renderer = engine::EglOffscreenRenderer::create(width, height);
    if (renderer) {
        engine::log("renderer: gles2 (offscreen EGL)");
        return renderer;
    }
    engine::log("renderer: no offscreen GLES 2 here; drawing with SDL instead");
#else
    (void)width, (void)height;
    engine::log("renderer: this build has no GLES 2 renderer; drawing with SDL instead");
#endif
    return nullptr;
}

} // namespace

std::unique_ptr<engine::Renderer> makeHeadlessRenderer(RendererChoice choice, engine::Size frameSize) {
    const int width = int(frameSize.width), height = int(frameSize.height);
    if (choice != RendererChoice::Sdl) {
        if (auto gles = glesRenderer(width, height)) {
            return gles;
        }
    }
    auto sdl = engine::SdlRenderer::createOffscreen(width, height);
    if (sdl) {
        engine::log("renderer: sdl (offscreen software)");
    }
    return sdl;
}

} // namespace wobblet::desktop
