#include "desktop/KeyboardPlay.h"

#include <SDL.h>

#include <array>

#include "WobbletHead.h"
#include "WobbletScene.h"
#include "desktop/SceneQuery.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace wobblet::desktop {
namespace {

constexpr const char* kPauseButton = "game/classic_pause1.png";

// Keypad 1..9 and the letter grid, bottom row first, left to right.
constexpr std::array<SDL_Scancode, 9> kKeypad = {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3,
                                                 SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6,
                                                 SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9};
constexpr std::array<SDL_Scancode, 9> kLetters = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C,
                                                  SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D,
                                                  SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E};

WobbletScene* runningGame() {
    return findNode<WobbletScene>(engine::Director::instance().runningScene());
}

} // namespace

KeyboardPlay::KeyboardPlay(InputTarget& input, std::function<void()> toggleFullscreen)
    : input_(input), toggleFullscreen_(std::move(toggleFullscreen)) {}

std::optional<std::pair<int, int>> KeyboardPlay::holeForScancode(int scancode) {
    for (int hole = 0; hole < 9; ++hole) {
        if (scancode == kKeypad[hole] || scancode == kLetters[hole]) {
            return std::pair(hole % 3, hole / 3);
        }
    }
    return std::nullopt;
}

bool KeyboardPlay::handle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) {
        return false;
    }
    const SDL_Scancode key = event.key.keysym.scancode;
    const bool alt = event.key.keysym.mod & KMOD_ALT;
    if (key == SDL_SCANCODE_F11 || (alt && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER))) {
        if (event.key.repeat == 0) {
            toggleFullscreen_();
        }
        return true;
    }
    if (key == SDL_SCANCODE_P || key == SDL_SCANCODE_SPACE) {
        if (event.key.repeat == 0) {
            pressPause();
        }
        return true;
    }
    if (auto hole = holeForScancode(key)) {
        if (event.key.repeat == 0) {
            tapHole(hole->first, hole->second);
        }
        return true;
    }
    return false;
}

void KeyboardPlay::beforeFrame() {
    if (heldTouch_ && heldThroughFrame_) {
        release();
    }
    heldThroughFrame_ = heldTouch_.has_value();
}

void KeyboardPlay::tapHole(int column, int row) {
    const WobbletScene* game = runningGame();
    const WobbletHead* head = game ? game->headElement(column, row) : nullptr;
    if (head && head->takesTaps() && isShown(*head)) {
        tap(worldCentre(*head));
    }
}

void KeyboardPlay::pressPause() {
    WobbletScene* game = runningGame();
    if (!game || game->paused || game->gameOver) {
        return;
    }
    if (const engine::Node* button = findShownPicture(game, kPauseButton)) {
        tap(worldCentre(*button));
    }
}

void KeyboardPlay::tap(engine::Vec2 point) {
    if (heldTouch_) {
        release(); // a second key before the first was let go: one finger lifts before the next lands
    }
    input_.touch(engine::TouchPhase::Began, point, kKeyboardTouchId);
    heldTouch_ = point;
    heldThroughFrame_ = false;
}

void KeyboardPlay::release() {
    input_.touch(engine::TouchPhase::Ended, *heldTouch_, kKeyboardTouchId);
    heldTouch_.reset();
}

} // namespace wobblet::desktop
