// Input storms in each mode: ten random taps a frame, random back presses and background switches. The
// game must keep its rules, never run a frame in the background, and still answer at the end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "InputStorm.h"
#include "WobbletCommon.h"

namespace {

using reliability::InputStorm;
using wobblet::test::GameHarness;
using wobblet::test::HarnessOptions;

constexpr double kShortStormMinutes = 0.75;

class StormTest : public ::testing::TestWithParam<tagGameMode> {};

TEST_P(StormTest, TenTapsAFrameBackKeysAndBackgroundSwitchesBreakNothing) {
    const std::uint64_t seed = 1000 + std::uint64_t(GetParam());
    SCOPED_TRACE("storm seed " + std::to_string(seed));
    HarnessOptions options;
    options.seed = seed;
    GameHarness harness(options);
    WobbletCommon::restartGame(GetParam());
    harness.step();

    InputStorm storm(harness, GetParam(), seed);
    storm.run(reliability::minutesFromEnvironment("WOBBLET_STORM_MINUTES", kShortStormMinutes) * 60);
    storm.calm();
    const reliability::StormFigures& figures = storm.figures();
    std::printf("storm in mode %d: %s\n", int(GetParam()), reliability::describe(figures).c_str());

    EXPECT_THAT(figures.faults, ::testing::IsEmpty());
    // The storm reached the game and the phone's lifecycle, so the checks above saw real play.
    EXPECT_GT(figures.wobbletsPopped, 0);
    EXPECT_GT(figures.backgroundSwitches, 0);
    EXPECT_TRUE(reliability::screenAnswers(harness)) << "the screen the storm left";
    // Nothing the storm did may have left the dispatchers stuck for the screens that come after it.
    WobbletCommon::showMenu();
    EXPECT_TRUE(reliability::screenAnswers(harness)) << "the menu";
    WobbletCommon::restartGame(GetParam());
    EXPECT_TRUE(reliability::screenAnswers(harness)) << "a new game";
}

INSTANTIATE_TEST_SUITE_P(Modes, StormTest,
                         ::testing::Values(kGameModeClassic, kGameModeTime, kGameModeCrazy));

} // namespace
