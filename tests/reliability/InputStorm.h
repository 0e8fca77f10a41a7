#pragma once
// Random input as ten restless fingers, a pocket or an impatient player make it: ten taps a frame,
// near the holes while a game runs and now and then anywhere on the screen and a little beyond, the
// back key now and then, and the application sent to the background and brought back. When the storm has kept
// away from a game of its mode for a while it starts one again, so that the mode under test gets most of the
// time. After every frame it checks the rules that must hold whatever the input.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "WobbletGameMode.h"
#include "support/GameHarness.h"

class WobbletScene;

namespace reliability {

struct StormFigures {
    long framesRun = 0;
    long taps = 0;
    long backPresses = 0;
    long backgroundSwitches = 0;
    long gamesEntered = 0;
    long wobbletsPopped = 0;
    std::set<std::string> screens;   // class names of the screen layers seen
    std::vector<std::string> faults; // the first rules found broken, each with its frame
};

class InputStorm {
public:
    InputStorm(wobblet::test::GameHarness& harness, tagGameMode mode, std::uint64_t seed);
    // Runs this much game time (frames that run; time in the background does not count).
    void run(double gameSeconds);
    // Lifts every finger still down.
    void calm();
    const StormFigures& figures() const { return figures_; }

private:
    void frame();
    void pressFingers();
    engine::Vec2 anywhere();
    engine::Vec2 nearAHole(const WobbletScene& game, const engine::Node* pauseButton);
    static bool covers(const engine::Node& node, engine::Vec2 point);
    void sleepAndWake();
    void followGame();
    void checkRules();
    void fault(const std::string& what);

    wobblet::test::GameHarness& harness_;
    tagGameMode mode_;
    std::mt19937_64 random_;
    std::vector<engine::Vec2> fingersDown_;
    const WobbletScene* game_ = nullptr; // compared, never followed once it may be gone
    int gamePopped_ = 0;
    int framesAway_ = 0;
    StormFigures figures_;
};

// Game minutes from the environment variable, else the short form's.
double minutesFromEnvironment(const char* variable, double shortForm);

// The screen running now answers input: the back key shows the quit board and its no button removes it.
::testing::AssertionResult screenAnswers(wobblet::test::GameHarness& harness);

std::string describe(const StormFigures& figures);

} // namespace reliability
