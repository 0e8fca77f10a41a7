/*
 * Plays the game unattended by sending touches, one decision per frame, based on which layer is
 * found under the running scene. On the menu and the summary it presses one button after a wait;
 * in a game it follows which heads are up, picks one and taps it after a random delay. A tap takes
 * two frames: the press goes out in one, and the next frame only releases it. All times are sums
 * of the dt passed in, and the delays come from the seeded generator, not from the wall clock.
 */
#include "desktop/Autoplay.h"

#include "WobbletHead.h"
#include "WobbletMenu.h"
#include "WobbletScene.h"
#include "WobbletSummary.h"
#include "desktop/SceneQuery.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace wobblet::desktop {
namespace {

constexpr const char* kClassicButton = "menu/menu_button1_1.png";
constexpr const char* kRestartButton = "summary/summary_restart1.png";
constexpr int kHoles = WobbletScene::kColumns * WobbletScene::kRows;

// Holes are numbered along a row first, so hole kColumns is column 0 of row 1. Callers check the
// result for null unless isTarget has already passed for that hole.
WobbletHead* headAt(const WobbletScene& game, int hole) {
    return game.headElement(hole % WobbletScene::kColumns, hole / WobbletScene::kColumns);
}

} // namespace

Autoplay::Autoplay(std::uint64_t seed) : generator_(seed) {}

void Autoplay::beforeFrame(InputTarget& input, double dt) {
    clock_ += dt;
    if (heldTouch_) {
        input.touch(engine::TouchPhase::Ended, *heldTouch_, kAutoplayTouchId);
        heldTouch_.reset();
        return;
    }
    engine::Node* root = engine::Director::instance().runningScene();
    if (auto* summary = findNode<WobbletSummary>(root)) {
        // Tested before lookAt overwrites both fields, so each summary's score is logged once, not
        // every frame.
        if (screen_ != Screen::Summary || screenLayer_ != summary) {
            lookAt(Screen::Summary, summary);
            reportScore(*summary);
        }
        pressButtonWhenReady(summary, kRestartButton, input);
    } else if (auto* game = findNode<WobbletScene>(root)) {
        lookAt(Screen::Game, game);
        playGame(*game, input);
    } else if (auto* menu = findNode<WobbletMenu>(root)) {
        lookAt(Screen::Menu, menu);
        pressButtonWhenReady(menu, kClassicButton, input);
    } else {
        lookAt(Screen::Other, root);
    }
}

void Autoplay::lookAt(Screen screen, const engine::Node* layer) {
    // An unchanged layer keeps its timers running; a new layer of the same kind, such as a second
    // game, starts afresh.
    if (screen == screen_ && layer == screenLayer_) {
        return;
    }
    screen_ = screen;
    screenLayer_ = layer;
    screenSince_ = clock_;
    buttonPressed_ = false;
    buttonDelay_ = reactionDelay();
    raisedSince_.fill(std::nullopt);
    target_ = -1;
}

void Autoplay::playGame(WobbletScene& game, InputTarget& input) {
    if (game.paused || game.gameOver || game.popupShown) {
        return;
    }
    trackRaisedWobblets(game);
    // Checked again every frame during the delay, which also ensures that the head dereferenced
    // for the tap is not null.
    if (target_ >= 0 && !isTarget(game, target_)) {
        target_ = -1; // it sank, or turned out to be out of reach: look for the next one
    }
    if (target_ < 0) {
        chooseTarget(game);
    }
    if (target_ >= 0 && clock_ >= tapAt_) {
        tap(worldCentre(*headAt(game, target_)), input);
        target_ = -1;
    }
}

void Autoplay::trackRaisedWobblets(const WobbletScene& game) {
    for (int hole = 0; hole < kHoles; ++hole) {
        const WobbletHead* head = headAt(game, hole);
        const bool up = head && head->state == WobbletHead::kStateUp && isShown(*head);
        if (!up) {
            raisedSince_[hole].reset();
        } else if (!raisedSince_[hole]) {
            // Set only on the first frame up, so it holds the time of rising, which chooseTarget
            // compares.
            raisedSince_[hole] = clock_;
        }
    }
}

bool Autoplay::isTarget(const WobbletScene& game, int hole) const {
    const WobbletHead* head = headAt(game, hole);
    if (!raisedSince_[hole] || !head || head->kind == WobbletHead::kKindBomb) {
        return false;
    }
    // While a dummy holds the board only the dummy itself takes taps.
    return !(game.dummyTime > 0) || (head->kind == WobbletHead::kKindDummy && head->dummyHit);
}

void Autoplay::chooseTarget(const WobbletScene& game) {
    for (int hole = 0; hole < kHoles; ++hole) {
        // The head that has been up longest wins, and a tie goes to the lower hole: rises at 2.0,
        // 1.5 and 1.5 in holes 0, 1 and 2 pick hole 1.
        if (isTarget(game, hole) && (target_ < 0 || *raisedSince_[hole] < *raisedSince_[target_])) {
            target_ = hole;
        }
    }
    if (target_ >= 0) {
        tapAt_ = clock_ + reactionDelay();
    }
}

void Autoplay::pressButtonWhenReady(engine::Node* root, const char* picture, InputTarget& input) {
    const double wait = screen_ == Screen::Summary ? kSummaryWait : kMenuWait;
    if (buttonPressed_ || clock_ < screenSince_ + wait + buttonDelay_) {
        return;
    }
    // If the picture is not shown yet, buttonPressed_ stays false and the search is repeated next
    // frame.
    if (engine::Node* button = findShownPicture(root, picture)) {
        tap(worldCentre(*button), input);
        buttonPressed_ = true;
    }
}

void Autoplay::reportScore(const WobbletSummary& summary) const {
    engine::log("autoplay: game over with score %d (%d popped in %d s) at frame %u", summary.score,
                summary.poppedCount, summary.elapsedSeconds, engine::Director::instance().frameCount());
}

// Must not be called while a touch is held, as heldTouch_ would be overwritten and the first press
// never released; the early return in beforeFrame ensures this.
void Autoplay::tap(engine::Vec2 point, InputTarget& input) {
    input.touch(engine::TouchPhase::Began, point, kAutoplayTouchId);
    heldTouch_ = point;
}

double Autoplay::reactionDelay() {
    // 53 random bits as a fraction in [0, 1): the same on every standard library.
    const double unit = double(generator_() >> 11) * 0x1p-53;
    // A unit of 0.5 gives the midpoint of the range. Each call advances the generator, so an added
    // or dropped call changes all later delays.
    return kMinReaction + (kMaxReaction - kMinReaction) * unit;
}

} // namespace wobblet::desktop
