#pragma once
// Where scripted, autoplayed and keyboard input goes: the headless platform or the window. Points are in
// design units (origin bottom-left); an implementation turns them into screen pixels and sends them through
// the GLView like real touches. Main thread only, between frames.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/input/TouchDispatcher.h"

namespace wobblet::desktop {

// Finger ids, kept apart so that a script, the autoplay and the keyboard never end each other's touches.
inline constexpr std::intptr_t kScriptTouchId = 1;
inline constexpr std::intptr_t kAutoplayTouchId = 2;
inline constexpr std::intptr_t kKeyboardTouchId = 3;

class InputTarget {
public:
    virtual ~InputTarget() = default;
    virtual void touch(engine::TouchPhase phase, engine::Vec2 designPoint, std::intptr_t id) = 0;
    virtual void back() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // Ends the program after the application's background sequence.
    virtual void quit() = 0;
};

} // namespace wobblet::desktop
