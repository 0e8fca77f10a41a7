// Phones at 90 or 120 Hz call the frame that often, each frame with its real dt: the rules' timings are in
// seconds, so they come out the same at every rate, within one frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "WobbletHead.h"

namespace {

using play::PlayGame;

class FrameRateTest : public ::testing::TestWithParam<int> {
protected:
    double frame() const { return 1.0 / GetParam(); }
    // One frame, and a hair for the rounding of thousands of summed frames.
    double oneFrame() const { return frame() + 1e-6; }
    wobblet::test::HarnessOptions options() const {
        wobblet::test::HarnessOptions o;
        o.frameSeconds = frame();
        return o;
    }
    // Game seconds until `reached` holds, frame by frame (at most `limit` seconds).
    double secondsUntil(PlayGame& game, const std::function<bool()>& reached, double limit) const {
        double elapsed = 0;
        while (!reached() && elapsed < limit) {
            game.harness.step();
            elapsed += frame();
        }
        return elapsed;
    }
};

TEST_P(FrameRateTest, ReadyPopupClockAndGameOverKeepTheirSeconds) {
    PlayGame game(kGameModeTime, std::vector<std::uint32_t>(9, 0), options());
    game.holdDirector();
    EXPECT_NEAR(secondsUntil(
                    game, [&] { return !game.scene->popupShown; }, 10),
                1.5, oneFrame());
    game.forgiveMisses();
    // The time game's 90 s, then the game-over popup's 1.5 s before the summary.
    EXPECT_NEAR(secondsUntil(
                    game, [&] { return game.scene->timeLeft <= 0; }, 100),
                90, oneFrame());
    // The end is noticed in the frame after the clock ran out: one frame more.
    EXPECT_NEAR(secondsUntil(
                    game, [&] { return game.scene->gameOver; }, 10),
                1.5, frame() + oneFrame());
}

TEST_P(FrameRateTest, ComboWindowAndACreaturesRiseKeepTheirSeconds) {
    PlayGame game(kGameModeClassic, std::vector<std::uint32_t>(9, 0), options());
    game.startQuiet();
    game.forgiveMisses();
    WobbletHead* first = game.raise(0, 0, 0, {0});
    WobbletHead* second = game.raise(1, 0, 0, {0});
    const float top = first->homePosition.y + WobbletHead::kRiseHeight;
    const double rise = secondsUntil(
        game, [&] { return first->position().y >= top - 0.01f; }, 5);
    EXPECT_NEAR(rise, 0.68 * WobbletScene::roundFactor(game.scene->getIRound()), oneFrame());
    game.tap(first);
    game.tap(second);
    const int hits = game.scene->comboCount;
    ASSERT_EQ(hits, 2);
    const double window = secondsUntil(
        game, [&] { return game.scene->comboCount == 0; }, 5);
    EXPECT_NEAR(window, 0.3, frame() + oneFrame()); // the second tap's frame counts towards it
    EXPECT_EQ(game.scene->score, 2 + 2);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest, ::testing::Values(60, 90, 120),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

} // namespace
