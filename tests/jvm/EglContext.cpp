/*
 * Keeps one display, config, surface and context in variables that all the functions here share.
 * makeCurrentContext opens the display on first use, chooses a config and makes a pbuffer and a
 * GLES 2 context current. resizeSurface and readPixels build on that state, so they need it to
 * have succeeded on the same thread. destroyContext drops the context and surface but keeps the
 * display open, after which makeCurrentContext can run again.
 */
#include "EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace wobblet::jvm {
namespace {

EGLDisplay display = EGL_NO_DISPLAY;
EGLConfig config = nullptr;
EGLSurface surface = EGL_NO_SURFACE;
EGLContext context = EGL_NO_CONTEXT;
int surfaceWidth = 0, surfaceHeight = 0;

// eglGetError reports on the thread's latest EGL call and resets the error, so this must run
// before any other EGL call. A failed allocation, for example, ends in "EGL error 0x3003".
std::string eglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed with EGL error " + code;
}

std::string openDisplay() {
    if (display != EGL_NO_DISPLAY) {
        return {};
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        return "no eglGetPlatformDisplayEXT";
    }
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    // A failed start puts display back to EGL_NO_DISPLAY, so the next call tries again and
    // destroyContext has nothing to do.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        display = EGL_NO_DISPLAY;
        return eglError("opening Mesa's surfaceless display");
    }
    return {};
}

EGLSurface pbuffer(int width, int height) {
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    return eglCreatePbufferSurface(display, config, attributes);
}

} // namespace

std::string makeCurrentContext(int width, int height) {
    if (std::string error = openDisplay(); !error.empty()) {
        return error;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLint configs = 0;
    // The call can succeed and still match nothing, hence the test of the count; the message then
    // carries 0x3000, EGL's code for success.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs == 0) {
        return eglError("choosing an RGBA8 pbuffer config");
    }
    surface = pbuffer(width, height);
    if (surface == EGL_NO_SURFACE) {
        return eglError("eglCreatePbufferSurface");
    }
    // eglCreateContext makes a context for the API bound on this thread, so ES is bound first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, surface, surface, context)) {
        return eglError("making a GLES 2 context current");
    }
    surfaceWidth = width;
    surfaceHeight = height;
    glViewport(0, 0, width, height);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return {};
}

std::string resizeSurface(int width, int height) {
    EGLSurface resized = pbuffer(width, height);
    // The new pbuffer becomes current before the old one is destroyed, and the context with its
    // textures lives on. The viewport does not follow the new size by itself.
    if (resized == EGL_NO_SURFACE || !eglMakeCurrent(display, resized, resized, context)) {
        return eglError("making a new pbuffer current with the same context");
    }
    eglDestroySurface(display, surface);
    surface = resized;
    surfaceWidth = width;
    surfaceHeight = height;
    return {};
}

void destroyContext() {
    if (display == EGL_NO_DISPLAY) {
        return;
    }
    // EGL puts off destroying a context or surface that is still current, so both are released
    // first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) {
        eglDestroyContext(display, context);
    }
    if (surface != EGL_NO_SURFACE) {
        eglDestroySurface(display, surface);
    }
    // Cleared handles keep a second call from destroying the same objects twice.
    context = EGL_NO_CONTEXT;
    surface = EGL_NO_SURFACE;
}

void finishDrawing() {
    glFinish();
}

std::vector<std::uint8_t> readPixels(int& width, int& height) {
    width = surfaceWidth;
    height = surfaceHeight;
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * std::size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first, so rows are copied in reverse. At 2 x 3 pixels a row is
        // 8 bytes, and the top row comes from offset 16.
        std::memcpy(&topDown[std::size_t(y) * row], &bottomUp[std::size_t(height - 1 - y) * row], row);
    }
    return topDown;
}

} // namespace wobblet::jvm
