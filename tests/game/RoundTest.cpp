// The round director: the strategy tables, when and what creatures rise in each mode, the round gap, the
// full board and the difficulty from round to round.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayFixture.h"

namespace {

using play::kFrame;
using play::PlayGame;

// The tables as printed in the game's design, held here independently of the code.
const float kClassicPrinted[30][9] = {
    {-1, -1, 1, -1, -1, 1, 0, 0, 0},
    {-1, -1, -1, 1, -1, -1, -1, -1, 1},
    {-1, -1, -1, -1, -1, 1, 0, 0, 0},
    {1, -1, 1, -1, 1, -1, 0, 0, 0},
    {1, -1, -1, 1, -1, -1, 0, 0, 0},
    {1, 1, 1, 0, 0, 0, 0, 0, 0},
    {0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0, 0, 0.8f, 0.8f},
    {0.8f, -1, 0.8f, -1, 0.8f, -1, 0.8f, -1, 0.8f},
    {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0},
    {0.5f, -1, 0.5f, -1, 0.5f, -1, 0.5f, -1, 0.5f},
    {0.2f, 0.2f, 0.8f, 0.2f, 0.2f, 0.8f, 0, 0, 0},
    {0.2f, 0.8f, -1, -1, 0.2f, 0.8f, -1, -1, 0},
    {0.2f, 0.4f, 0.6f, 0.2f, 0.4f, 0.6f, 0, 0, 0},
    {0.2f, 0.4f, 0.6f, -1, 0.2f, 0.4f, 0.6f, -1, 0},
    {0.6f, 0.2f, 0.6f, -1, 0.2f, 0.6f, 0.2f, 0.2f, -1},
    {0.6f, 0.2f, 0.2f, 0.2f, 0.6f, 0.2f, 0.2f, 0.2f, 0.2f},
    {0.6f, 0.2f, -999, 0.2f, 0.2f, 0.6f, 0.2f, 0.2f, 0.2f},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
    {0.3f, 0.3f, -999, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
    {0.3f, -1, 0.3f, -1, 0.3f, -1, 0.3f, -1, 0.3f},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0.2f, 0.2f, 0.8f, 0.2f, 0.2f, 0.8f, 0, 0, 0},
    {1, -1, 0.2f, 0.2f, 0.2f, 0.2f, 0.8f, 0, 0},
    {1, -1, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f},
    {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0, 0, 0, 0},
    {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0, 0, 0},
    {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0, 0},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
    {0.3f, 0.3f, 0.3f, 0.3f, -1, 0.3f, 0.3f, 0.3f, 0.3f},
};

// Each row is the plan of one round: a positive entry raises a wobblet and is the wait in seconds
// after it, 0 ends the round, and -999 is the value that raises a dummy. The -1 of the classic
// table, a bomb, does not occur here.
const float kTimePrinted[25][9] = {
    {0.8f, 0.8f, 0.8f, 0, 0, 0, 0, 0, 0},
    {0.8f, 0.8f, 0.8f, 0, 0, 0, 0, 0, 0},
    {-999, 0.8f, 0.8f, 0.8f, 0.8f, 0, 0, 0, 0},
    {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0},
    {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0},
    {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0},
    {0.2f, 0.2f, 0.8f, 0.2f, 0.2f, 0.8f, 0, 0, 0},
    {0.2f, 0.2f, 0.8f, 0.2f, 0.2f, 0.8f, 0, 0, 0},
    {0.2f, 0.8f, 0.2f, -999, 0.8f, 0.2f, 0.2f, 0.8f, 0},
    {0.2f, 0.4f, 0.6f, 0.2f, 0.4f, 0.6f, 0, 0, 0},
    {0.2f, 0.4f, 0.6f, 0.2f, 0.4f, 0.6f, 0, 0, 0},
    {0.6f, 0.2f, 0.2f, 0.6f, 0.2f, 0.2f, 0.6f, 0.2f, 0.2f},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
    {0.3f, 0.3f, -999, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
    {0.2f, 0.2f, 0.2f, 0.8f, 0.8f, 0.2f, 0.2f, 0.2f, 0.2f},
    {0.2f, 0.2f, 0.2f, 0.8f, 0.8f, 0.8f, 0.2f, 0.2f, 0.2f},
    {0.3f, 0.3f, 0.3f, 0.8f, 0.3f, 0.3f, 0.3f, 0.8f, 0},
    {0.3f, 0.3f, 0.3f, 0.8f, 0.3f, 0.3f, 0.3f, 0.8f, 0},
    {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0, 0, 0, 0},
    {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0, 0, 0},
    {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0, 0},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
};

TEST(RoundTest, StrategyTablesHoldThePrintedValues) {
    for (int row = 0; row < 30; ++row) {
        // A row that began with 0 would end its round before raising a creature, so the first
        // entry must be something else.
        EXPECT_NE(WobbletScene::classicStrategies[row][0], 0) << "classic row " << row;
        for (int p = 0; p < 9; ++p) {
            // Compared exactly, without a tolerance: these are constants, not results of
            // arithmetic.
            EXPECT_EQ(WobbletScene::classicStrategies[row][p], kClassicPrinted[row][p])
                << "classic " << row << "," << p;
        }
    }
    for (int row = 0; row < 25; ++row) {
        EXPECT_NE(WobbletScene::timeStrategies[row][0], 0) << "time row " << row;
        for (int p = 0; p < 9; ++p) {
            EXPECT_EQ(WobbletScene::timeStrategies[row][p], kTimePrinted[row][p])
                << "time " << row << "," << p;
            EXPECT_NE(WobbletScene::timeStrategies[row][p], -1) << "no bombs in time games";
        }
    }
}

// The factor loses 0.01 a round from 1.0 in round 1, so round 50 gives 1 - 0.49 = 0.51, and it
// stops at 0.5 from round 51 on.
TEST(RoundTest, RoundFactorShrinksToHalfFromRoundFiftyOne) {
    const struct {
        int round;
        double factor;
    } cases[] = {{1, 1.0}, {2, 0.99}, {50, 0.51}, {51, 0.5}, {100, 0.5}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(WobbletScene::roundFactor(c.round), c.factor) << "round " << c.round;
    }
}

// One creature leaving its hole, with `t` in seconds since the mark. The kind is stored at that
// moment because the same head can rise again later as another kind. A positive kind is a
// wobblet's look, a negative one a special or a bomb.
struct Rise {
    double t;
    WobbletHead* head;
    int kind;
};

// Steps for `seconds` from the game's mark, noting every creature that leaves its hole.
std::vector<Rise> recordRises(PlayGame& game, double seconds) {
    std::vector<WobbletHead*> heads = game.harness.findAll<WobbletHead>();
    std::vector<int> states;
    // Taking the states before the first step keeps a creature that is already up from being
    // counted as a rise.
    for (WobbletHead* h : heads) {
        states.push_back(h->state);
    }
    std::vector<Rise> rises;
    // The time is measured from the mark, not from this call, so the caller must call `mark()`
    // first; time already spent since then shortens the recording.
    while (game.sinceMark() < seconds) {
        game.harness.step();
        for (std::size_t i = 0; i < heads.size(); ++i) {
            // Only the step out of hidden counts, so a change from up to hit adds no second entry.
            // Heads that rise in the same frame are noted in the order the harness lists them.
            if (states[i] == WobbletHead::kStateHidden && heads[i]->state != WobbletHead::kStateHidden) {
                rises.push_back({game.sinceMark(), heads[i], heads[i]->kind});
            }
            // Updated for risen and resting heads alike; without it a head would be noted again in
            // the next frame, and its return to hidden would be missed.
            states[i] = heads[i]->state;
        }
    }
    return rises;
}

// The log lines from the first that equals `from`, up to (not including) the first that equals `to`.
std::vector<std::string> logBetween(const PlayGame& game, const std::string& from, const std::string& to) {
    const auto& log = game.harness.log();
    // If `from` is missing, both searches end at the end of the log and the result is empty. The
    // second search starts at `begin`, so an earlier line equal to `to` cannot turn the range
    // around; if `to` is missing, the rest of the log is returned.
    auto begin = std::find(log.begin(), log.end(), from);
    auto end = std::find(begin, log.end(), to);
    return {begin, end};
}

// One frame plus 1 %, so that rounding in the summed frame times does not fail a gap that is
// exactly one frame short.
const double kOneFrame = kFrame * 1.01;

// A wait runs out in the frame its time is spent, or one frame later when float rounding leaves a sliver;
// the round gap takes one more frame, since it is cleared in the frame after it goes below 0.
void expectGap(double actual, double nominal, int framesLate, const std::string& what) {
    // Rises are seen once a frame, so measured gaps are whole frames; the half frame on both sides
    // puts the limits between two possible values. With `framesLate` 1, a wait of 1.0 s may
    // measure up to 1.0 s plus one and a half frames.
    EXPECT_GE(actual, nominal - 0.5 * kFrame) << what;
    EXPECT_LE(actual, nominal + (framesLate + 0.5) * kFrame) << what;
}
constexpr int kWaitFrames = 1;
// One late frame for the last wait, one for the gap itself and one for the frame that clears the
// gap.
constexpr int kGapFrames = 3;

TEST(RoundTest, ClassicRowFiveRaisesThreeASecondApartThenPausesBetweenRounds) {
    PlayGame game(kGameModeClassic);
    // Nobody taps here, and wobblets that sink untapped cost hearts; without this the game could
    // be over before the second round.
    game.forgiveMisses();
    // The draws are used in this order: strategy, column, row, look. 180 / 36 gives row 5, and the
    // look is the draw plus one.
    game.harness.scriptRandoms({5 * 36, 0, 0, 3}); // row 5; hole (0, 0); look 4
    game.mark();
    const std::vector<Rise> rises = recordRises(game, 7.0);

    ASSERT_GE(rises.size(), 4u);
    EXPECT_EQ(rises[0].head, game.head(0, 0));
    EXPECT_EQ(rises[0].kind, 4);
    expectGap(rises[1].t - rises[0].t, 1.0, kWaitFrames, "p0 wait");
    expectGap(rises[2].t - rises[1].t, 1.0, kWaitFrames, "p1 wait");
    for (int i = 0; i < 3; ++i) {
        // The looks after the first are not scripted, so just the sign is checked: wobblets, not
        // bombs or specials.
        EXPECT_GT(rises[i].kind, 0) << "rise " << i;
    }
    // The 0 at p3 ends the round when p2's wait is over; the next round starts 1.5 s later.
    expectGap(rises[3].t - rises[2].t, 1.0 + 1.5, kGapFrames, "p2 wait and the round gap");
    // `i_round` counts the rounds started. The gap of 1.5 s alone keeps a third round from
    // starting within the 7 seconds.
    EXPECT_EQ(game.scene->i_round, 2);

    // The log names a round by the value `i_round` has before it is raised, so the first round is
    // 0 in the log and 1 in the field.
    const std::vector<std::string> firstRound =
        logBetween(game, "Starting new round 0", "Starting new round 1");
    // The duration line shows the table entry at the position just logged, which is why the round
    // closes with position 3 and 0.000000. Position 0 has no duration line. Comparing the whole
    // list also catches an extra or misplaced line.
    const std::vector<std::string> expected = {
        "Starting new round 0", "i_round_strategy 5",         "i_round_wobblet_position 0",
        "i_round_strategy 5",   "i_round_wobblet_position 1", "i_round_wobblet_duration 1.000000",
        "i_round_strategy 5",   "i_round_wobblet_position 2", "i_round_wobblet_duration 1.000000",
        "i_round_strategy 5",   "i_round_wobblet_position 3", "i_round_wobblet_duration 0.000000",
    };
    EXPECT_EQ(firstRound, expected);
}

// Row 6 holds 0.8 again at p7 and p8, behind the zeros at p5 and p6. Those last two entries must
// not be reached, which tells stopping at a zero from skipping it.
TEST(RoundTest, ClassicRowSixEndsAtItsFirstZero) {
    PlayGame game(kGameModeClassic);
    game.forgiveMisses();
    game.harness.scriptRandoms({6 * 36});
    game.mark();
    // Five waits of 0.8 s and the gap of 1.5 s put the sixth rise 5.5 s after the first, which
    // leaves time for the start popup.
    const std::vector<Rise> rises = recordRises(game, 9.0);

    ASSERT_GE(rises.size(), 6u);
    for (int i = 1; i < 5; ++i) {
        expectGap(rises[i].t - rises[i - 1].t, 0.8, kWaitFrames, "rise " + std::to_string(i));
    }
    expectGap(rises[5].t - rises[4].t, 0.8 + 1.5, kGapFrames, "p5 is 0: the next rise is a new round");
    const std::vector<std::string> firstRound =
        logBetween(game, "Starting new round 0", "Starting new round 1");
    ASSERT_FALSE(firstRound.empty());
    EXPECT_EQ(firstRound.back(), "i_round_wobblet_duration 0.000000");
    // The position moves on to the zero and is logged there once, and the round ends without
    // looking at p6.
    EXPECT_EQ(std::count(firstRound.begin(), firstRound.end(), "i_round_wobblet_position 5"), 1);
    EXPECT_EQ(std::count(firstRound.begin(), firstRound.end(), "i_round_wobblet_position 6"), 0);
}

// Row 20 has no zero, so the round ends after p8 instead. A bomb's -1 is not a wait; the creature
// after it comes 0.1 s later.
TEST(RoundTest, ClassicRowTwentyFillsTheBoardWithBombsAndTheWaitStandsWhileItIsFull) {
    PlayGame game(kGameModeClassic);
    game.harness.scriptRandoms({20 * 36});
    game.mark();
    // 1.5 s are left for the start popup. The ninth bomb rises 0.8 s after the first, and the
    // first goes home after 1.54 s, so 1.2 s later the board is still full.
    std::vector<Rise> rises = recordRises(game, 1.5 + 1.2);

    ASSERT_GE(rises.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(rises[i].kind, WobbletHead::kKindBomb) << "rise " << i;
        if (i > 0) {
            expectGap(rises[i].t - rises[i - 1].t, 0.1, kWaitFrames, "rise " + std::to_string(i));
        }
    }
    EXPECT_FALSE(game.scene->anyFree());
    // State 1 is a round under way, state 2 the gap after it. The wait set for p8 still has its
    // full 0.1 s although about 0.4 s have passed, because it counts down only while a hole is
    // free.
    EXPECT_EQ(game.scene->roundState, 1);
    EXPECT_FLOAT_EQ(game.scene->i_round_wobblet_duration, 0.1f) << "the wait stood still";

    // The first bomb goes home 1.54 s after it rose; then p8's wait runs out and the round ends.
    game.stepTo(rises[0].t + 1.54 + 0.1 + 2 * kFrame);
    EXPECT_EQ(game.scene->roundState, 2);
    // This test does not forgive misses, so a heart lost to a sinking bomb would show here.
    EXPECT_TRUE(game.scene->heartFull[0] && game.scene->heartFull[1] && game.scene->heartFull[2])
        << "bombs that sink untapped cost nothing";
}

TEST(RoundTest, RoundGapStandsWhileTheBoardIsFull) {
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    game.forgiveMisses();
    // Nine wobblets raised in the same frame leave no free hole and go home together.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            game.raise(column, row, 0.5f, {0});
        }
    }
    // The gap is set by hand, so the test needs no finished round; after the quiet start no round
    // has begun and `i_round` is still 0.
    game.scene->roundState = 2;
    game.scene->roundGap = 1.5f;
    game.stepSeconds(1.0);
    EXPECT_FLOAT_EQ(game.scene->roundGap, 1.5f);
    EXPECT_EQ(game.scene->i_round, 0);

    game.mark();
    // The wobblets go home 1.54 s after they rose and 1.0 s is already spent, which leaves 0.54 s
    // before the whole gap of 1.5 s runs.
    game.stepTo(0.54 + 1.5 + 3 * kFrame);
    EXPECT_EQ(game.scene->i_round, 1) << "the gap ran once a hole was free";
}

TEST(RoundTest, TimeGameAtRoundSixtyRaisesNineAtHalfTheWait) {
    PlayGame game(kGameModeTime);
    // The next round raises this to 60, where the factor is 0.5. Row 12 waits 0.3 s at all nine
    // positions, so the creatures come 0.15 s apart.
    game.scene->i_round = 59;
    game.harness.scriptRandoms({12 * 36});
    game.mark();
    const std::vector<Rise> rises = recordRises(game, 1.5 + 4.0);

    ASSERT_GE(rises.size(), 10u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_GT(rises[i].kind, 0) << "rise " << i;
        if (i > 0) {
            expectGap(rises[i].t - rises[i - 1].t, 0.15, kWaitFrames, "rise " + std::to_string(i));
        }
    }
    EXPECT_TRUE(game.harness.logContains("Starting new round 59"));
    // The factor shortens the wait, not the gap: 0.15 s and then the full 1.5 s.
    expectGap(rises[9].t - rises[8].t, 0.15 + 1.5, kGapFrames, "after p8's wait, the gap");
}

// `draw` is the random number that picks the strategy, `row` the strategy it must give, and
// `firstWait` the wait left after the first creature of the round.
struct FirstRoundCase {
    tagGameMode mode;
    std::uint32_t draw;
    int row;
    float firstWait;
};

class RoundFirstTest : public ::testing::TestWithParam<FirstRoundCase> {};

TEST_P(RoundFirstTest, FirstRoundStartsAsThePopupGoes) {
    const FirstRoundCase& c = GetParam();
    PlayGame game(c.mode);
    game.harness.scriptRandoms({c.draw, 1, 1});
    // The round count is checked before each step, so a round that started while the popup still
    // showed would fail here.
    while (game.scene->popupShown) {
        EXPECT_EQ(game.scene->i_round, 0);
        game.harness.step();
    }
    EXPECT_EQ(game.scene->i_round, 1);
    EXPECT_EQ(game.head(1, 1)->state, WobbletHead::kStateUp) << "raised in the frame the popup went";
    EXPECT_EQ(game.scene->i_round_strategy, c.row);
    EXPECT_FLOAT_EQ(game.scene->i_round_wobblet_duration, c.firstWait);
    const std::vector<std::string> expected = {
        "Starting new round 0", "i_round_strategy " + std::to_string(c.row), "i_round_wobblet_position 0"};
    // The end line is one the log does not contain, so the slice runs to the end of the log and
    // shows that nothing was logged after position 0.
    EXPECT_EQ(logBetween(game, "Starting new round 0", "no such line"), expected);
}

// 1079 is the last draw of the 30 classic rows (1079 / 36 = 29), and 1116 is past 1080 and wraps
// round to row 1, whose bomb gives 0.1 s. 899 is the last draw of the 25 time rows. Crazy picks
// row 24 too but takes 0.1 s, not the table's 0.3 s.
INSTANTIATE_TEST_SUITE_P(Modes, RoundFirstTest,
                         ::testing::Values(FirstRoundCase{kGameModeClassic, 1079, 29, 0.3f},
                                           FirstRoundCase{kGameModeClassic, 1080 + 36, 1, 0.1f},
                                           FirstRoundCase{kGameModeTime, 899, 24, 0.3f},
                                           FirstRoundCase{kGameModeCrazy, 899, 24, 0.1f}));

TEST(RoundTest, CrazyStreamFollowsItsDraws) {
    PlayGame game(kGameModeCrazy);
    game.forgiveMisses();
    // The draw after "no special" sets the wait that follows that creature, in tenths and one up:
    // 3 gives 0.4 s after the third rise, 0 gives 0.1 s after the fourth. The special has no such
    // draw.
    game.harness.scriptRandoms({
        0, 0, 0, 0,     // a row; hole (0, 0); look 1
        1, 1, 1, 2,     // special (1 < 2); hole (1, 1); multiplier; then 0.1 s
        50, 3, 2, 2, 0, // no special, wait 0.4; hole (2, 2)
        50, 0, 0, 1, 0, // no special, wait 0.1; hole (0, 1)
    });
    game.mark();
    const std::vector<Rise> rises = recordRises(game, 2.4);
    ASSERT_GE(rises.size(), 5u);
    const WobbletHead* holes[] = {game.head(0, 0), game.head(1, 1), game.head(2, 2), game.head(0, 1)};
    const double gaps[] = {0.1, 0.1, 0.4, 0.1};
    // Each gap is measured to the following rise, so four scripted creatures need a fifth, whose
    // hole is left open.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rises[i].head, holes[i]) << "rise " << i;
        expectGap(rises[i + 1].t - rises[i].t, gaps[i], kWaitFrames, "rise " + std::to_string(i));
    }
    EXPECT_EQ(rises[1].kind, WobbletHead::kKindMultiplier);
    EXPECT_EQ(rises[2].kind, 1);
    EXPECT_EQ(game.scene->i_round, 1);
}

// The draws are not scripted here, so the test checks bounds over a long run instead of a fixed
// sequence.
TEST(RoundTest, CrazyStreamIsOneEndlessRoundWithRareSpecialsAndNoBombs) {
    PlayGame game(kGameModeCrazy);
    game.forgiveMisses();
    game.mark();
    const std::vector<Rise> rises = recordRises(game, 90.0);

    ASSERT_GT(rises.size(), 200u);
    // The specials have negative kinds, wobblets positive ones, so the sign is enough to count
    // them.
    const auto specials = std::count_if(rises.begin(), rises.end(), [](const Rise& r) { return r.kind < 0; });
    EXPECT_GE(specials, 1);
    EXPECT_LE(double(specials) / double(rises.size()), 0.05);
    EXPECT_TRUE(std::none_of(rises.begin(), rises.end(),
                             [](const Rise& r) { return r.kind == WobbletHead::kKindBomb; }));
    for (std::size_t i = 1; i < rises.size(); ++i) {
        // 0.1 s is the shortest wait the stream uses; the slack allows for rises being seen at
        // frame ends.
        EXPECT_GE(rises[i].t - rises[i - 1].t, 0.1 - kOneFrame) << "rise " << i;
    }
    EXPECT_EQ(game.scene->i_round, 1);
    EXPECT_EQ(game.harness.logCount("Starting new round 0"), 1u);
    EXPECT_FALSE(game.harness.logContains("Starting new round 1"));
}

} // namespace
