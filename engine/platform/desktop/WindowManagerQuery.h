#pragma once
// Asks the desktop what SDL cannot tell: whether a window manager will carry out a fullscreen request for
// a window. On X11 that takes a manager that announces _NET_WM_STATE_FULLSCREEN; on a bare X server (Xvfb,
// a kiosk) the request is lost while SDL goes on reporting the display's size as the window's. Other
// video drivers are taken to carry it out. Main thread only, like every SDL video call.
struct SDL_Window;

namespace engine {

bool windowManagerTakesFullscreen(SDL_Window* window);

} // namespace engine
