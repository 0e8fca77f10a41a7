// Frame spikes: a stalled process or a slow frame, and time spent in the background. The real-time
// loops hand Director::mainLoop a monotonic clock; whatever the clock jumps, the game may only play the
// time that passed as frames (one frame at most 0.1 s; none in the background, none on the way back).
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "game/PlayFixture.h"

namespace {

using play::PlayGame;

constexpr double kFrame = 1.0 / 60;
constexpr double kStall = 5.0;
constexpr double kLongestFrame = 0.1;

// The clock a real-time loop reads, passed to the Director the way the desktop and phone loops do.
class LoopClock {
public:
    LoopClock() { engine::Director::instance().mainLoop(now_); }
    void wait(double seconds) { now_ += seconds; }
    void frame(double seconds = kFrame) {
        wait(seconds);
        engine::Director::instance().mainLoop(now_);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

private:
    double now_ = 1000;
};

int heartsLeft(const WobbletScene& scene) {
    return int(scene.heartFull[0]) + int(scene.heartFull[1]) + int(scene.heartFull[2]);
}

TEST(SpikeTest, AFiveSecondStallPlaysOneCappedFrameAndCostsNoHeart) {
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    WobbletHead* creature = game.raise(1, 1, 0);
    LoopClock clock;
    clock.frames(6);
    const float beforeNormal = creature->position().y;
    clock.frames(6); // 0.1 s as frames
    const float normalRise = creature->position().y - beforeNormal;

    clock.frame(kStall);
    const float stallRise = creature->position().y - beforeNormal - normalRise;
    EXPECT_NEAR(stallRise, normalRise, 0.05f) << "the stall counted as more than one 0.1 s frame";
    EXPECT_EQ(creature->state, WobbletHead::kStateUp);
    EXPECT_EQ(heartsLeft(*game.scene), 3);

    // The same five seconds played as frames do let it sink untapped, at the price of a heart.
    clock.frames(int(kStall / kFrame));
    EXPECT_EQ(creature->state, WobbletHead::kStateHidden);
    EXPECT_EQ(heartsLeft(*game.scene), 2);
}

TEST(SpikeTest, AFiveSecondStallTakesOneCappedFrameOffTheClock) {
    PlayGame game(kGameModeTime);
    game.startQuiet();
    LoopClock clock;
    clock.frames(6);
    const float before = game.scene->timeLeft;
    clock.frame(kStall);
    EXPECT_NEAR(before - game.scene->timeLeft, kLongestFrame, 1e-4);
}

// Whether the loop kept calling mainLoop while in the background (a phone) or the process was stopped.
class BackgroundTest : public ::testing::TestWithParam<std::tuple<tagGameMode, bool>> {};

TEST_P(BackgroundTest, ComingBackFromAMinuteInTheBackgroundAddsNoTime) {
    const auto [mode, loopRunsInBackground] = GetParam();
    PlayGame game(mode);
    game.startQuiet();
    WobbletHead* creature = game.raise(1, 1, 0);
    LoopClock clock;
    clock.frames(12);
    const float height = creature->position().y;
    const float timeLeft = game.scene->timeLeft;
    const int hearts = heartsLeft(*game.scene);

    game.harness.enterBackground();
    for (int i = 0; i < 3600; ++i) {
        loopRunsInBackground ? clock.frame() : clock.wait(kFrame);
    }
    game.harness.enterForeground();
    clock.frame(); // the first frame after coming back has dt 0
    EXPECT_EQ(creature->position().y, height);
    EXPECT_EQ(game.scene->timeLeft, timeLeft);
    EXPECT_EQ(creature->state, WobbletHead::kStateUp);
    EXPECT_EQ(heartsLeft(*game.scene), hearts);

    clock.frame();
    EXPECT_GT(creature->position().y, height) << "the game did not go on after coming back";
}

INSTANTIATE_TEST_SUITE_P(Cases, BackgroundTest,
                         ::testing::Combine(::testing::Values(kGameModeClassic, kGameModeTime),
                                            ::testing::Bool()));

} // namespace
