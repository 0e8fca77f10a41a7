/*
 * Decides whether a fullscreen request will be carried out by reading what a window manager has
 * published on the X11 root window. The public function gets the X display from SDL and answers
 * true when the driver is not X11 or SDL cannot say. Nothing is cached, so each call sees the
 * desktop as it is then.
 */
#include "engine/platform/desktop/WindowManagerQuery.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The window named by a root-window property, or None. Reading the root window's own properties cannot
// fail with an X error, so no error handler is needed.
Window rootWindowProperty(Display* display, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window found = None;
    // A missing property still returns Success, with type None, so type, format and count are
    // checked before the data is read.
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &left, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        // Xlib returns format 32 items as longs, even where a long has 64 bits, so the cast to
        // Window fits.
        found = *reinterpret_cast<Window*>(data);
    }
    if (data) {
        XFree(data);
    }
    return found;
}

// False when the property is absent or is not a list of atoms; at most the first 4096 entries are
// read.
bool rootAnnounces(Display* display, Atom list, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool announced = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &left, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !announced; ++i) {
            announced = atoms[i] == wanted;
        }
    }
    if (data) {
        XFree(data);
    }
    return announced;
}

bool x11ManagerTakesFullscreen(Display* display) {
    // Only if existing: an atom nobody made means no manager ever announced it.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (check == None || supported == None || fullscreen == None) {
        return false;
    }
    return rootWindowProperty(display, check) != None && rootAnnounces(display, supported, fullscreen);
}
#endif

} // namespace

bool windowManagerTakesFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) {
        return true;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        return x11ManagerTakesFullscreen(info.info.x11.display);
    }
#endif
    return true;
}

} // namespace engine
