#pragma once
// The offscreen renderers this build has, by name, for every suite that draws: the render suite runs its
// cases over each, the game harness takes one. A build without SDL still has the GLES 2 one, and the
// other way round.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace wobblet::test {

// "gles2" (EGL, surfaceless) and "sdl" (software), those the build has, the one headless screenshots
// prefer first.
const std::vector<std::string>& offscreenRendererNames();
// Null when the backend cannot start here (it logs why) or the build does not have it.
std::unique_ptr<engine::Renderer> makeOffscreenRenderer(std::string_view name, int widthPixels,
                                                        int heightPixels);
// The uploads a renderer made by makeOffscreenRenderer holds now.
std::size_t cachedTextureCount(const engine::Renderer& renderer);

} // namespace wobblet::test
