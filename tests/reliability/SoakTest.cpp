// A long stretch of the built-in player in each mode, game after game. In the sanitizer build the leak
// checker reports at the end of the process whatever a game left behind; here the test checks that
// games really were played and that each new game starts with the same tree as the first, so that
// nothing a game holds piles up while it is still reachable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "InputStorm.h"
#include "WobbletCommon.h"
#include "WobbletScene.h"
#include "desktop/Autoplay.h"
#include "desktop/InputTarget.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "support/GameHarness.h"

namespace {

using wobblet::test::GameHarness;
using wobblet::test::HarnessOptions;

constexpr double kShortSoakMinutes = 2; // a time game ends after 90 s, so every mode restarts at least once
constexpr double kFrame = 1.0 / 60;

class HarnessInput : public wobblet::desktop::InputTarget {
public:
    explicit HarnessInput(GameHarness& harness) : harness_(harness) {}

    void touch(engine::TouchPhase phase, engine::Vec2 point, std::intptr_t id) override {
        engine::HeadlessPlatform& platform = harness_.platform();
        switch (phase) {
        case engine::TouchPhase::Began:
            platform.touchDown(point, id);
            break;
        case engine::TouchPhase::Moved:
            platform.touchMove(point, id);
            break;
        case engine::TouchPhase::Ended:
            platform.touchUp(point, id);
            break;
        case engine::TouchPhase::Cancelled:
            platform.touchCancel(point, id);
            break;
        }
        if (phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved) {
            fingersDown_[id] = point;
        } else {
            fingersDown_.erase(id);
        }
    }
    // Lifts what the player still holds: a menu that tracks one finger takes no other.
    void liftFingers() {
        for (const auto& [id, point] : fingersDown_) {
            harness_.platform().touchUp(point, id);
        }
        fingersDown_.clear();
    }
    void back() override { harness_.pressBack(); }
    void background() override { harness_.enterBackground(); }
    void foreground() override { harness_.enterForeground(); }
    void quit() override {}

private:
    GameHarness& harness_;
    std::map<std::intptr_t, engine::Vec2> fingersDown_;
};

struct SoakFigures {
    int games = 0;
    int gamesOver = 0;
    long popped = 0;
    std::size_t firstGameNodes = 0;
    std::size_t mostGameNodesAtStart = 0;
};

class SoakTest : public ::testing::TestWithParam<tagGameMode> {};

TEST_P(SoakTest, AutoplayGameAfterGameLeavesNothingBehind) {
    const std::uint64_t seed = 2000 + std::uint64_t(GetParam());
    SCOPED_TRACE("soak seed " + std::to_string(seed));
    HarnessOptions options;
    options.seed = seed;
    GameHarness harness(options);
    HarnessInput input(harness);
    wobblet::desktop::Autoplay autoplay(seed);
    WobbletCommon::restartGame(GetParam());
    harness.step();

    SoakFigures figures;
    const WobbletScene* game = nullptr; // compared, never followed once it may be gone
    int gamePopped = 0;
    bool gameOver = false;
    const double minutes = reliability::minutesFromEnvironment("WOBBLET_SOAK_MINUTES", kShortSoakMinutes);
    const long frames = long(minutes * 60 / kFrame);
    for (long frame = 0; frame < frames; ++frame) {
        autoplay.beforeFrame(input, kFrame);
        harness.step();
        const WobbletScene* running = harness.find<WobbletScene>();
        if (running != game) {
            figures.popped += gamePopped;
            figures.gamesOver += gameOver ? 1 : 0;
            gamePopped = 0;
            game = running;
            if (running) {
                ++figures.games;
                const std::size_t nodes = harness.allNodes().size();
                figures.firstGameNodes = figures.firstGameNodes ? figures.firstGameNodes : nodes;
                figures.mostGameNodesAtStart = std::max(figures.mostGameNodesAtStart, nodes);
            }
        }
        if (running) {
            gamePopped = running->poppedCount;
            gameOver = running->gameOver;
        }
    }
    std::printf(
        "soak in mode %d: %.1f game min, %d games (%d over), %ld wobblets popped, %zu nodes at the start "
        "of a game, at most %zu\n",
        int(GetParam()), minutes, figures.games, figures.gamesOver, figures.popped, figures.firstGameNodes,
        figures.mostGameNodesAtStart);

    input.liftFingers();
    EXPECT_GE(figures.gamesOver, 1) << "no game came to its end, so the restart was never soaked";
    EXPECT_GT(figures.popped, 0);
    EXPECT_EQ(figures.mostGameNodesAtStart, figures.firstGameNodes) << "a new game starts with more nodes";
    EXPECT_TRUE(reliability::screenAnswers(harness));
}

INSTANTIATE_TEST_SUITE_P(Modes, SoakTest, ::testing::Values(kGameModeClassic, kGameModeTime, kGameModeCrazy));

} // namespace
