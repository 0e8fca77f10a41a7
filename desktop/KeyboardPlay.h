#pragma once
// Playing with the keyboard in the window: keypad 1-9 and Z X C / A S D / Q W E (by key position, so any
// layout gives the same grid) tap the wobblet of their hole, 1 = bottom-left, 9 = top-right, at its current
// position, and P or Space presses the pause button of a game; both send real touches, held for one frame.
// A hole key taps only a wobblet a finger could hit in play, as the game itself judges it: nothing while
// the game is ending, over, paused or under its quit board, each of which puts a board over the holes.
// F11 and Alt+Enter toggle fullscreen. Escape and Backspace are left to the platform (the back key).
// The window runner owns it; call handle for every SDL event and beforeFrame once before every frame.
#include <functional>
#include <optional>

#include "desktop/InputTarget.h"
#include "engine/base/Geometry.h"

union SDL_Event;

namespace wobblet::desktop {

class KeyboardPlay {
public:
    KeyboardPlay(InputTarget& input, std::function<void()> toggleFullscreen);

    // Returns true when the event was a key of ours (the platform must not see it).
    bool handle(const SDL_Event& event);
    void beforeFrame();

    // The hole (column, row) a key position stands for, if any.
    static std::optional<std::pair<int, int>> holeForScancode(int scancode);

private:
    void tapHole(int column, int row);
    void pressPause();
    void tap(engine::Vec2 point);
    void release();

    InputTarget& input_;
    std::function<void()> toggleFullscreen_;
    std::optional<engine::Vec2> heldTouch_;
    bool heldThroughFrame_ = false;
};

} // namespace wobblet::desktop
