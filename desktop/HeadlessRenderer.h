#pragma once
// The renderer of headless screenshots: GLES 2 on an offscreen EGL context when it can be had, otherwise
// SDL's software renderer; --renderer picks one. The log says which one draws, and why when GLES 2 cannot.
#include <memory>

#include "desktop/CommandLine.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace wobblet::desktop {

// Null (logged) when neither can draw here.
std::unique_ptr<engine::Renderer> makeHeadlessRenderer(RendererChoice choice, engine::Size frameSize);

} // namespace wobblet::desktop
