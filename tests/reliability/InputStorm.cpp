/*
 * Drives a game through GameHarness with seeded random input and tallies the result in
 * StormFigures. Each frame lifts the last frame's fingers, may switch to the background or press
 * back, puts ten new fingers down, steps the harness, and then follows the game and checks its
 * rules. All choices draw on one generator, so adding or moving a draw changes everything after it
 * for a given seed. The free functions at the end stand apart from the storm: they read a
 * duration, test that a screen still answers, and put the figures into words.
 */
#include "InputStorm.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "GameApp.h"
#include "WobbletCommon.h"
#include "WobbletHead.h"
#include "WobbletRankLayer.h"
#include "WobbletScene.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace reliability {
namespace {

using wobblet::test::GameHarness;

constexpr int kFingers = 10;
// While a game runs the fingers hit near the holes but off the pause button, so that the storm plays
// the board instead of pausing every game before its first wobblet; about once a second all ten land
// anywhere, pause button and panels included.
constexpr int kWildFrameOdds = 60;
constexpr float kNearAHole = 30;
constexpr float kOffThePauseButton = 8;
const char* const kPauseButton = "game/classic_pause1.png";
constexpr std::intptr_t kFirstFingerId = 100; // clear of the ids the harness and the autoplay use
constexpr double kFramesPerSecond = 60;
constexpr int kBackKeyOdds = 90;     // about one press every 1.5 s
constexpr int kBackgroundOdds = 600; // about one switch every 10 s
// Five seconds at 60 frames a second.
constexpr int kFramesAwayFromGame = 300;
// A broken rule tends to fail again on every frame, so only the first few reports are kept.
constexpr int kMaxFaults = 10;
constexpr float kMaxScore = 99999;
constexpr float kTimeGameSeconds = 90;
constexpr float kMargin = 16; // taps land a little beyond the design area too

// Null when there is no scene, no screen under the tag, or a screen that is not a game, such as
// the menu.
const WobbletScene* runningGame(const GameHarness& harness) {
    engine::Scene* scene = harness.scene();
    return scene ? dynamic_cast<const WobbletScene*>(scene->getChildByTag(WobbletRankLayer::kScreenTag))
                 : nullptr;
}

} // namespace

InputStorm::InputStorm(GameHarness& harness, tagGameMode mode, std::uint64_t seed)
    : harness_(harness), mode_(mode), random_(seed) {}

// Three seconds make 180 frames; a fraction of a frame is dropped. Fingers of the last frame stay
// down afterwards until calm is called.
void InputStorm::run(double gameSeconds) {
    const long frames = long(gameSeconds * kFramesPerSecond);
    for (long i = 0; i < frames; ++i) {
        frame();
    }
}

// The order matters: fingers are lifted before a switch to the background, so none is held across
// it, and the rules are checked after the step has taken in the new input.
void InputStorm::frame() {
    calm();
    if (random_() % kBackgroundOdds == 0) {
        sleepAndWake();
    }
    if (random_() % kBackKeyOdds == 0) {
        harness_.pressBack();
        ++figures_.backPresses;
    }
    pressFingers();
    const unsigned before = harness_.platform().framesRun();
    harness_.step();
    // Counts what the platform really ran, not the calls made. Steps taken inside sleepAndWake lie
    // before this measurement and are left out.
    figures_.framesRun += long(harness_.platform().framesRun() - before);
    followGame();
    checkRules();
}

void InputStorm::calm() {
    for (std::size_t i = 0; i < fingersDown_.size(); ++i) {
        // A finger's index gives its id, as in pressFingers, so each touch ends with the id and at
        // the place it began with.
        harness_.platform().touchUp(fingersDown_[i], kFirstFingerId + std::intptr_t(i));
    }
    fingersDown_.clear();
}

engine::Vec2 InputStorm::anywhere() {
    std::uniform_real_distribution<float> x(-kMargin, GameApp::kDesignResolution.width + kMargin);
    std::uniform_real_distribution<float> y(-kMargin, GameApp::kDesignResolution.height + kMargin);
    return {x(random_), y(random_)};
}

// Picks a random hole and a point up to 30 units from its creature's centre on each axis, and
// draws again while the point falls on the pause button. With no button to avoid, the first point
// is taken.
engine::Vec2 InputStorm::nearAHole(const WobbletScene& game, const engine::Node* pauseButton) {
    std::uniform_real_distribution<float> jitter(-kNearAHole, kNearAHole);
    for (;;) {
        const WobbletHead* head =
            game.headElement(int(random_() % WobbletScene::kColumns), int(random_() % WobbletScene::kRows));
        if (!head) { // a game without its creature pictures has no creatures
            return anywhere();
        }
        const engine::Vec2 point =
            GameHarness::worldCentre(head) + engine::Vec2(jitter(random_), jitter(random_));
        if (!pauseButton || !covers(*pauseButton, point)) {
            return point;
        }
    }
}

// Tests the node's box grown by 8 units on each side. A button 60 wide centred at x = 100 covers
// the points between 62 and 138.
bool InputStorm::covers(const engine::Node& node, engine::Vec2 point) {
    const engine::Vec2 centre = GameHarness::worldCentre(&node);
    const engine::Size size = node.contentSize();
    return std::abs(point.x - centre.x) < size.width / 2 + kOffThePauseButton &&
           std::abs(point.y - centre.y) < size.height / 2 + kOffThePauseButton;
}

void InputStorm::pressFingers() {
    const WobbletScene* game = runningGame(harness_);
    // With no game running every frame is wild, and the odds are not drawn.
    const bool wild = !game || random_() % kWildFrameOdds == 0;
    const engine::Node* pauseButton = wild ? nullptr : harness_.findByTexture(kPauseButton);
    for (int i = 0; i < kFingers; ++i) {
        const engine::Vec2 point = wild ? anywhere() : nearAHole(*game, pauseButton);
        harness_.platform().touchDown(point, kFirstFingerId + i);
        fingersDown_.push_back(point);
        ++figures_.taps;
    }
}

// The phone's background and foreground sequences with a few frames' worth of waiting between, in which
// no frame may run.
void InputStorm::sleepAndWake() {
    harness_.enterBackground();
    // Read after the switch, so that frames run while entering the background are not held against
    // it.
    const unsigned before = harness_.platform().framesRun();
    harness_.step(int(random_() % 4));
    if (harness_.platform().framesRun() != before) {
        fault("a frame ran in the background");
    }
    harness_.enterForeground();
    ++figures_.backgroundSwitches;
}

void InputStorm::followGame() {
    if (engine::Scene* scene = harness_.scene()) {
        if (engine::Node* screen = scene->getChildByTag(WobbletRankLayer::kScreenTag)) {
            figures_.screens.insert(screen->className());
        }
    }
    const WobbletScene* game = runningGame(harness_);
    // A change of game, to none or to another, closes the account of the last one: if it stood at
    // 12 pops, 12 go into the total. Only the address is compared, since the old scene may already
    // be gone.
    if (game != game_) {
        figures_.wobbletsPopped += gamePopped_;
        gamePopped_ = 0;
        figures_.gamesEntered += game ? 1 : 0;
        game_ = game;
    }
    if (game) {
        // Copied every frame, because the count can no longer be read once the game has left the
        // stage.
        gamePopped_ = game->poppedCount;
        // A game of any mode resets the wait; only frames without one count towards a restart.
        framesAway_ = 0;
    } else if (++framesAway_ >= kFramesAwayFromGame) {
        WobbletCommon::restartGame(mode_);
        // Gives the restarted game another 300 frames to appear before the next attempt.
        framesAway_ = 0;
    }
}

// Runs after every step. A missing scene is a fault in itself, while a screen without a game has
// no more to check.
void InputStorm::checkRules() {
    if (!harness_.scene()) {
        fault("no scene is running");
        return;
    }
    const WobbletScene* game = runningGame(harness_);
    if (!game) {
        return;
    }
    if (game->score < 0 || game->score > kMaxScore) {
        fault("score " + std::to_string(game->score) + " outside 0 to 99999");
    }
    if (game->poppedCount < 0) {
        fault("a negative popped count");
    }
    // timeLeft is held to its range in time mode only.
    if (game->gameMode == kGameModeTime && (game->timeLeft < 0 || game->timeLeft > kTimeGameSeconds)) {
        fault("time left " + std::to_string(game->timeLeft) + " outside 0 to 90 s");
    }
}

void InputStorm::fault(const std::string& what) {
    if (figures_.faults.size() < kMaxFaults) {
        figures_.faults.push_back("frame " + std::to_string(harness_.platform().framesRun()) + ": " + what);
    }
}

double minutesFromEnvironment(const char* variable, double shortForm) {
    const char* text = std::getenv(variable);
    // atof gives 0 for text that is no number, so "abc", "0" and "-1" all lead to the short form,
    // while "2.5" gives 2.5 minutes.
    const double minutes = text ? std::atof(text) : 0;
    return minutes > 0 ? minutes : shortForm;
}

namespace {

// Keeps the order of allNodes, which screenAnswers relies on when it takes the last button as the
// top one.
std::vector<engine::Node*> shownWithTexture(const GameHarness& harness, std::string_view picture) {
    std::vector<engine::Node*> shown;
    for (engine::Node* node : harness.allNodes()) {
        if (node->textureName() == picture && GameHarness::isShown(node)) {
            shown.push_back(node);
        }
    }
    return shown;
}

} // namespace

// The back key opens one quit board, on the screen on top, and each no button takes away one board.
::testing::AssertionResult screenAnswers(GameHarness& harness) {
    const char* const board = "option/option_confirm.png";
    harness.stepSeconds(3); // lets a scene change or the summary's slide finish
    harness.pressBack();    // a board the storm left open is replaced by a fresh one
    harness.step();
    std::size_t boards = shownWithTexture(harness, board).size();
    if (boards == 0) {
        return ::testing::AssertionFailure() << "the back key shows no quit board";
    }
    // Every pass must lower the count by exactly one or the function returns, so the loop ends:
    // two boards take two taps.
    while (boards > 0) {
        const std::vector<engine::Node*> noButtons = shownWithTexture(harness, "option/option_no1.png");
        if (noButtons.empty()) {
            return ::testing::AssertionFailure() << "a quit board has no no button";
        }
        harness.tapNode(noButtons.back()); // the top one, drawn last
        harness.step();
        const std::size_t left = shownWithTexture(harness, board).size();
        if (left != boards - 1) {
            return ::testing::AssertionFailure() << "the no button took " << boards << " quit boards to "
                                                 << left << " instead of one fewer";
        }
        boards = left;
    }
    return ::testing::AssertionSuccess();
}

std::string describe(const StormFigures& figures) {
    std::ostringstream text;
    // Frames become minutes at 60 a second, so 10800 frames read as 3 game min.
    text << figures.framesRun << " frames (" << double(figures.framesRun) / kFramesPerSecond / 60
         << " game min), " << figures.taps << " taps, " << figures.backPresses << " back presses, "
         << figures.backgroundSwitches << " background switches, " << figures.gamesEntered << " games, "
         << figures.wobbletsPopped << " wobblets popped; screens:";
    for (const std::string& screen : figures.screens) {
        text << ' ' << screen;
    }
    return text.str();
}

} // namespace reliability
