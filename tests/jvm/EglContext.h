#pragma once
// The JVM test's stand-in for a phone's GLSurfaceView: an OpenGL ES 2 context on Mesa's surfaceless EGL
// platform with a pbuffer surface, current on the calling thread, which can be destroyed and made anew.
#include <cstdint>
#include <string>
#include <vector>

namespace wobblet::jvm {

// Makes a context with a width x height pbuffer current, cleared to magenta so that a frame nothing drew
// shows. Returns an error message, or an empty string.
std::string makeCurrentContext(int width, int height);
// A new pbuffer of another size for the same context, as a phone's window surface that was resized.
std::string resizeSurface(int width, int height);
// Releases and destroys the current context and its surface, as a phone does when its surface goes.
void destroyContext();
// Waits until the context has drawn everything asked of it, as a phone's buffer swap does.
void finishDrawing();
// The pbuffer's pixels, RGBA, top row first.
std::vector<std::uint8_t> readPixels(int& width, int& height);

} // namespace wobblet::jvm
