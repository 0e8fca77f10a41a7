// Creatures: kinds by spawn code, rise/stand/sink timings, misses, the hit sink, dummyDown, missing frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "PlayFixture.h"
#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace {

using engine::Vec2;
using play::HarnessOptions;
using play::kFrame;
using play::PlayGame;

// Runs single creatures through spawning, rising, standing, sinking, being missed and dummyDown,
// checking state, frame, position and hearts along the way. Most of it is table-driven: a case
// struct holds the inputs and expected numbers, and one test body runs per row. A body starts a
// quiet game, writes round, ice or heart values straight into the scene, raises a creature, then
// steps frame by frame or calls one of its methods directly. Values that shape the rise must be in
// the scene before the raise, because they are read as it begins. The last test instead plays a
// whole game from a patched copy of the resources.
struct KindCase {
    const char* name;
    tagGameMode mode;
    float spawnCode;
    // Scripted random numbers, used in order. For a normal creature the look is draw + 1, so 3
    // gives wobblet_4.png. For spawn code -999 the rows fit kind = -2 - draw % 4: 4 gives -2 and 7
    // gives -5.
    std::vector<std::uint32_t> draws;
    float iceTime;
    bool thirdHeartFull;
    int kind;
    const char* frame;
    // One entry per special kind rolled, including the rolls that were refused and drawn again.
    std::vector<int> specialTypesLogged;
};

class HeadKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(HeadKindTest, SpawnCodeChoosesTheKind) {
    const KindCase& c = GetParam();
    PlayGame game(c.mode);
    game.startQuiet();
    // Ice and the third heart have to be set before the raise, since choosing the kind consults
    // them: running ice refuses another ice, and a full third heart refuses a golden.
    game.scene->iceTime = c.iceTime;
    game.scene->heartFull[2] = c.thirdHeartFull;
    // Drops the lines logged during start-up, so the whole log can be compared with the expected
    // list below.
    game.harness.clearLog();

    WobbletHead* head = game.raise(1, 1, c.spawnCode, c.draws);
    EXPECT_EQ(head->kind, c.kind);
    EXPECT_EQ(head->frameName(), c.frame);
    EXPECT_EQ(head->state, WobbletHead::kStateUp);
    EXPECT_TRUE(head->isVisible());
    EXPECT_FALSE(head->dummyHit);
    EXPECT_EQ(game.harness.randomsLeft(), 0u) << "every scripted draw is used, and no more";
    std::vector<std::string> expectedLog;
    for (int type : c.specialTypesLogged) {
        expectedLog.push_back("special type " + std::to_string(type));
    }
    EXPECT_EQ(game.harness.log(), expectedLog);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, HeadKindTest,
    ::testing::Values(
        KindCase{"NormalDrawsAFreshLook", kGameModeClassic, 0.8f, {3}, 0, true, 4, "wobblet_4.png", {}},
        KindCase{"ZeroIsNormal", kGameModeClassic, 0, {6}, 0, true, 7, "wobblet_7.png", {}},
        KindCase{"Bomb", kGameModeClassic, -1, {}, 0, true, -1, "wobblet_bomb_e1.png", {}},
        KindCase{"Dummy", kGameModeClassic, -999, {4}, 0, true, -2, "wobblet_dummy_e1.png", {-2}},
        KindCase{"Ice", kGameModeClassic, -999, {1}, 0, true, -3, "wobblet_ice_e1.png", {-3}},
        KindCase{"Multiplier", kGameModeClassic, -999, {2}, 0, true, -4, "wobblet_multiplier_e1.png", {-4}},
        KindCase{"Golden", kGameModeCrazy, -999, {7}, 0, false, -5, "wobblet_golden_e1.png", {-5}},
        KindCase{"NoSecondIce",
                 kGameModeClassic,
                 -999,
                 {1, 1, 2},
                 0.5f,
                 true,
                 -4,
                 "wobblet_multiplier_e1.png",
                 {-3, -3, -4}},
        KindCase{"NoGoldenWithThirdHeart",
                 kGameModeClassic,
                 -999,
                 {3, 0},
                 0,
                 true,
                 -2,
                 "wobblet_dummy_e1.png",
                 {-5, -2}},
        KindCase{
            "NoGoldenInTimeMode", kGameModeTime, -999, {3, 1}, 0, false, -3, "wobblet_ice_e1.png", {-5, -3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Times at which a raised creature reaches the top, starts down and is back in its hole.
struct Timeline {
    // -1 means not seen yet, and watchRise relies on it to record each moment once and in order.
    double up = -1, down = -1, hidden = -1;
};

// Looks at the creature after each step, so each time is that of the first frame showing the
// change. The 400-frame bound ends the loop if the creature stays out; hidden is then still -1 and
// the caller's comparison fails instead of hanging.
Timeline watchRise(PlayGame& game, WobbletHead* head) {
    Timeline seen;
    const float top = head->homePosition.y + WobbletHead::kRiseHeight;
    for (int frame = 1; frame <= 400 && seen.hidden < 0; ++frame) {
        game.harness.step();
        const double t = frame * double(kFrame);
        if (seen.up < 0 && head->position().y >= top) {
            seen.up = t;
        }
        // Being below the top counts as sinking only after the top was reached; otherwise the
        // first frame of the rise would already match.
        if (seen.up >= 0 && seen.down < 0 && head->position().y < top) {
            seen.down = t;
        }
        if (head->state == WobbletHead::kStateHidden) {
            seen.hidden = t;
        }
    }
    return seen;
}

struct DurationCase {
    int round;
    float iceTime;
    double rise, stand, sink;
};

class HeadDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(HeadDurationTest, RiseStandAndSinkScaleWithRoundAndIce) {
    const DurationCase& c = GetParam();
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    game.forgiveMisses();
    game.scene->i_round = c.round;
    game.scene->iceTime = c.iceTime;
    WobbletHead* head = game.raise(0, 0, 0.5f, {0});
    // Ice must not run out before the rise has read it; the rise reads it once, at its start.
    const Timeline seen = watchRise(game, head);
    // One frame of slack plus 1% for rounding. The start of the sink gets a further frame, because
    // it shows only once the creature has already moved below the top.
    const double tolerance = kFrame * 1.01;
    EXPECT_NEAR(seen.up, c.rise, tolerance);
    EXPECT_NEAR(seen.down, c.rise + c.stand, tolerance + kFrame);
    EXPECT_NEAR(seen.hidden, c.rise + c.stand + c.sink, tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, HeadDurationTest,
    ::testing::Values(DurationCase{1, 0, 0.68, 0.18, 0.68}, DurationCase{50, 0, 0.3468, 0.0918, 0.3468},
                      DurationCase{51, 0, 0.34, 0.09, 0.34}, DurationCase{100, 0, 0.34, 0.09, 0.34},
                      DurationCase{1, 1.5f, 1.36, 0.36, 1.36}, DurationCase{1, 1.0f, 0.68, 0.18, 0.68}));

struct AnimationCase {
    int round;
    float iceTime;
    double frameDelay;
};

class HeadAnimationTest : public ::testing::TestWithParam<AnimationCase> {};

// Samples fall in the middle of each frame's slot, half a delay from either swap, so a frame of
// lag can't change the answer. The last one, 14.5 * 0.1 = 1.45 s in round 1, still comes before
// the creature is back down at 1.54 s.
TEST_P(HeadAnimationTest, SpecialsFlapSevenTimesAtTheScaledDelay) {
    const AnimationCase& c = GetParam();
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    game.forgiveMisses();
    game.scene->i_round = c.round;
    game.scene->iceTime = c.iceTime;
    // In the ice row the last sample is at 2.9 s, after the 2 s of ice have run out, yet the delay
    // is still 0.2. It is thus fixed when the creature is raised and not read again for each pass.
    WobbletHead* head = game.raise(0, 0, -1);
    game.mark();
    const double d = c.frameDelay;
    const auto at = [&](double t) {
        game.stepTo(t);
        return head->frameName();
    };
    EXPECT_EQ(at(0.5 * d), "wobblet_bomb_e1.png");
    EXPECT_EQ(at(1.5 * d), "wobblet_bomb_e2.png");
    EXPECT_EQ(at(2.5 * d), "wobblet_bomb_e1.png");
    // Seven passes of two frames: the last pass ends on frame 2 and nothing follows it.
    EXPECT_EQ(at(12.5 * d), "wobblet_bomb_e1.png");
    EXPECT_EQ(at(13.5 * d), "wobblet_bomb_e2.png");
    EXPECT_EQ(at(14.5 * d), "wobblet_bomb_e2.png");
}

INSTANTIATE_TEST_SUITE_P(Rounds, HeadAnimationTest,
                         ::testing::Values(AnimationCase{1, 0, 0.1}, AnimationCase{51, 0, 0.05},
                                           AnimationCase{1, 2.0f, 0.2}));

struct MissCase {
    const char* name;
    tagGameMode mode;
    float spawnCode;
    float missGraceTime;
    float dummyTime;
    bool costsHeart;
};

class HeadMissTest : public ::testing::TestWithParam<MissCase> {};

// Calls noHit directly rather than waiting for the sink. No frame runs between setting the excuses
// and the call, so even 0.01 s of grace or dummy time is still there when it is read.
TEST_P(HeadMissTest, AnUntappedCreatureCostsAHeartOnlyWhenNothingExcusesIt) {
    const MissCase& c = GetParam();
    PlayGame game(c.mode);
    game.startQuiet();
    WobbletHead* head = game.raise(2, 1, c.spawnCode, {0});
    game.scene->missGraceTime = c.missGraceTime;
    game.scene->dummyTime = c.dummyTime;
    // The heart may be empty beforehand, as in a time game, so the check compares with this
    // earlier value instead of assuming a full heart.
    const bool fullBefore = game.scene->heartFull[2];

    head->noHit();
    EXPECT_EQ(game.scene->heartFull[2], fullBefore && !c.costsHeart);
    EXPECT_TRUE(game.scene->heartFull[0] == (c.mode != kGameModeTime));
    if (c.mode != kGameModeTime) {
        EXPECT_EQ(game.scene->heartIcons[2]->frameName(), c.costsHeart ? "no_heart.png" : "full_heart.png");
    }
    EXPECT_EQ(head->state, WobbletHead::kStateHidden);
    EXPECT_FALSE(head->isVisible());
    EXPECT_EQ(head->position(), head->homePosition);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadMissTest,
                         ::testing::Values(MissCase{"ClassicNormal", kGameModeClassic, 0.5f, 0, 0, true},
                                           MissCase{"CrazyNormal", kGameModeCrazy, 0.5f, 0, 0, true},
                                           MissCase{"TimeMode", kGameModeTime, 0.5f, 0, 0, false},
                                           MissCase{"Bomb", kGameModeClassic, -1, 0, 0, false},
                                           MissCase{"MissGrace", kGameModeClassic, 0.5f, 0.01f, 0, false},
                                           MissCase{"DummyState", kGameModeClassic, 0.5f, 0, 0.01f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeadTest, SinkingUntappedInPlayCostsAHeart) {
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    WobbletHead* head = game.raise(0, 2, 0.5f, {0});
    // 0.68 rise + 0.18 stand + 0.68 sink = 1.54 s, with two frames to spare. Hearts empty from the
    // highest index, so heart 2 goes and heart 1 stays.
    game.stepSeconds(1.54 + 2 * kFrame);
    EXPECT_EQ(head->state, WobbletHead::kStateHidden);
    EXPECT_FALSE(game.scene->heartFull[2]);
    EXPECT_TRUE(game.scene->heartFull[1]);
}

struct SinkCase {
    int round;
    double factor;
};

class HeadSinkTest : public ::testing::TestWithParam<SinkCase> {};

// At factor 1 the creature shakes for 0.272 s and then sinks for 0.68 s, ending at 0.952 s. In
// round 51 both parts take half as long.
TEST_P(HeadSinkTest, DummyDownShakesWaitsSinksAndGrantsGrace) {
    const SinkCase& c = GetParam();
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    game.scene->i_round = c.round;
    WobbletHead* head = game.raiseFully(1, 0, -999, {0});
    ASSERT_EQ(head->kind, WobbletHead::kKindDummy);
    head->state = WobbletHead::kStateHit;

    head->dummyDown();
    const Vec2 home = head->homePosition;
    EXPECT_EQ(head->position(), home + Vec2(0, 68));
    EXPECT_EQ(head->frameName(), "wobblet_dummy_v1.png");
    EXPECT_FLOAT_EQ(game.scene->missGraceTime, 2.0f);

    const double q = c.factor;
    game.mark();
    float widestShake = 0;
    // Steps only while the next frame still lands inside the shake, so the height check in the
    // loop can't meet the first frame of the sink.
    while (game.sinceMark() + kFrame < 0.272 * q) {
        game.harness.step();
        widestShake = std::max(widestShake, std::abs(head->position().x - home.x));
        EXPECT_FLOAT_EQ(head->position().y, home.y + 68) << "stands while it shakes, at " << game.sinceMark();
    }
    EXPECT_GT(widestShake, 2.0f);
    EXPECT_LE(widestShake, 5.001f);

    // Half of the 0.68 s sink after the shake, so 34 of the 68 units remain. The tolerance is the
    // distance sunk in one frame.
    game.stepTo((0.272 + 0.34) * q);
    EXPECT_NEAR(head->position().y, home.y + 34, 68 * kFrame / (0.68 * q) * 1.01) << "half-way down";
    EXPECT_NEAR(head->position().x, home.x, 1e-3);
    EXPECT_EQ(head->state, WobbletHead::kStateHit);
    game.stepTo(0.952 * q + kFrame);
    EXPECT_EQ(head->state, WobbletHead::kStateHidden);
    EXPECT_FALSE(head->isVisible());
    EXPECT_EQ(head->position(), home);
}

INSTANTIATE_TEST_SUITE_P(Rounds, HeadSinkTest, ::testing::Values(SinkCase{1, 1.0}, SinkCase{51, 0.5}));

TEST(HeadTest, RegistersForTouchesOnlyWhileOnTheStage) {
    PlayGame game(kGameModeClassic);
    WobbletHead* head = game.head(0, 0);
    auto& touches = engine::Director::instance().touchDispatcher();
    EXPECT_TRUE(touches.isRegistered(head));
    // Holds the creature across removeFromParent, so the pointer looked up afterwards still refers
    // to a live object.
    engine::Ptr<WobbletHead> keep(head);
    head->removeFromParent();
    EXPECT_FALSE(touches.isRegistered(keep.get()));
}

// A copy of the resources whose creature sheet lacks "wobblet_3.png".
std::string resourcesWithoutLookThree() {
    // The process id keeps test processes running side by side out of each other's copy. Removing
    // the folder first clears what an earlier run with the same id may have left.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("wobblet-missing-look-" + std::to_string(::getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(WOBBLET_SOURCE_RESOURCES, copy, std::filesystem::copy_options::recursive);
    for (const char* set : {"image", "imagehd"}) {
        const std::filesystem::path plist = copy / set / "game" / "images.plist";
        std::ifstream in(plist);
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        const std::string key = "<key>wobblet_3.png</key>";
        const auto at = body.find(key);
        if (at != std::string::npos) {
            // Renames the key instead of deleting the entry, so the plist stays well formed and
            // just the lookup by name fails.
            body.replace(at, key.size(), "<key>wobblet_3_gone.png</key>");
        }
        std::ofstream(plist, std::ios::trunc) << body;
    }
    return copy.string();
}

TEST(HeadTest, AMissingLookLeavesAHoleAndTheGamePlaysOn) {
    HarnessOptions options;
    // Of the nine draws, given row by row, those at index 0 and 5 are 2, which means look 3. Index
    // 5 is row 1 * 3 + column 2, hence hole (2, 1).
    options.resourceRoot = resourcesWithoutLookThree();
    // Holes (0, 0) and (2, 1) get look 3, whose frame is gone.
    PlayGame game(kGameModeClassic, {2, 0, 0, 0, 0, 2, 0, 0, 0}, options);
    EXPECT_TRUE(game.harness.logContains("Invalid spriteFrameName: wobblet_3.png"));
    EXPECT_EQ(game.head(0, 0), nullptr);
    EXPECT_EQ(game.head(2, 1), nullptr);
    EXPECT_EQ(game.harness.findAll<WobbletHead>().size(), 7u);

    game.forgiveMisses();
    game.playUntilReady();
    std::vector<WobbletHead*> heads = game.harness.findAll<WobbletHead>();
    std::vector<int> states(heads.size(), WobbletHead::kStateHidden);
    int rises = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        game.harness.step();
        for (std::size_t i = 0; i < heads.size(); ++i) {
            // Adds 1 when a creature leaves the hidden state. The comparison must come before its
            // stored state is updated, or no change would be seen.
            rises += states[i] == WobbletHead::kStateHidden && heads[i]->state != WobbletHead::kStateHidden;
            states[i] = heads[i]->state;
        }
    }
    EXPECT_GT(rises, 10);
    EXPECT_GT(game.scene->i_round, 1);
    std::filesystem::remove_all(options.resourceRoot);
}

} // namespace
