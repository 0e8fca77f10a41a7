// Hit resolution and the star burst, tapping creatures where a player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "WobbletCombo.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

using engine::Vec2;
using play::kFrame;
using play::PlayGame;

// Taps raised creatures and checks what one hit changes: score, hearts, combo, sounds, timers and
// the sprites it adds. Tests start from a QuietGame, raise a creature, script the random draws the
// hit will use, tap, and then read the scene. Effects are found by picture among a node's
// children, in child order, which tests of star order depend on. Draws must be queued in the order
// the hit takes them, the kind's own effect first and the critical roll after. Timed effects are
// checked just before and just after their expected moment.
std::vector<engine::Node*> childrenShowing(const engine::Node* parent,
                                           const std::vector<std::string>& names) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : parent->children()) {
        // A sprite cut from a sheet is matched by its frame name. One without a frame name is
        // matched by its texture, which is how pictures with a path such as common/common_snow.png
        // are found.
        const std::string shown = child->frameName().empty() ? child->textureName() : child->frameName();
        if (std::find(names.begin(), names.end(), shown) != names.end()) {
            found.push_back(child);
        }
    }
    return found;
}

std::vector<engine::Node*> stars(const WobbletScene* scene) {
    return childrenShowing(scene, {"star_1.png", "star_2.png", "star_3.png"});
}

// Starts in round 1, where timings have factor 1. A test that wants faster timings sets i_round
// after construction and before raising; round 51 halves them.
class QuietGame : public PlayGame {
public:
    explicit QuietGame(tagGameMode mode = kGameModeClassic) : PlayGame(mode) {
        startQuiet();
        forgiveMisses();
        scene->i_round = 1; // as once the first round has begun
    }
};

struct AcceptCase {
    const char* name;
    // Applied once the creature is fully up and just before the tap, so each declining row spoils
    // a single condition of an otherwise valid hit.
    std::function<void(WobbletScene&, WobbletHead&)> arrange;
    bool claimed;
};

class HitAcceptTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(HitAcceptTest, ClaimsOnlyAnUpCreatureInPlay) {
    const AcceptCase& c = GetParam();
    QuietGame game;
    WobbletHead* head = game.raiseFully(1, 1, 0.5f, {0});
    c.arrange(*game.scene, *head);
    // Read after arrange, because the Hidden and AlreadyHit rows change the state themselves.
    const int stateBefore = head->state;

    if (c.claimed) {
        game.tap(head);
        EXPECT_EQ(game.scene->score, 1);
        EXPECT_EQ(head->state, WobbletHead::kStateHit);
        EXPECT_EQ(game.harness.audioCount("playEffect", "sound/hit.mp3"), 1u);
    } else {
        // An unchanged draw count shows that the touch was declined before the critical roll, not
        // merely that it scored nothing.
        const std::size_t drawsBefore = game.harness.randomsDrawn();
        game.harness.tapNode(head);
        EXPECT_EQ(game.scene->score, 0);
        EXPECT_EQ(head->state, stateBefore);
        EXPECT_EQ(game.scene->comboCount, 0);
        EXPECT_EQ(game.harness.randomsDrawn(), drawsBefore) << "an unclaimed touch rolls nothing";
        EXPECT_EQ(game.harness.audioCount("playEffect", "sound/hit.mp3"), 0u);
    }
    EXPECT_TRUE(game.scene->heartFull[2]) << "a tap never costs a heart by itself";
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, HitAcceptTest,
    ::testing::Values(
        AcceptCase{"UpInPlay", [](WobbletScene&, WobbletHead&) {}, true},
        AcceptCase{"Hidden", [](WobbletScene&, WobbletHead& h) { h.ready(); }, false},
        AcceptCase{"AlreadyHit", [](WobbletScene&, WobbletHead& h) { h.state = WobbletHead::kStateHit; },
                   false},
        AcceptCase{"GameOverDelay", [](WobbletScene& s, WobbletHead&) { s.gameOverDelay = 1.0f; }, false},
        AcceptCase{"Paused", [](WobbletScene& s, WobbletHead&) { s.paused = true; }, false},
        AcceptCase{"DummyStateOfAnother", [](WobbletScene& s, WobbletHead&) { s.dummyTime = 3.0f; }, false},
        AcceptCase{"SummaryShown", [](WobbletScene& s, WobbletHead&) { s.showStatistics(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HitTest, AnUnclaimedTouchReachesTheCreatureBehindAndAnEmptyHoleCostsNothing) {
    QuietGame game;
    WobbletHead* low = game.raiseFully(0, 0, 0.5f, {0});
    // The hidden creature of the hole above overlaps the raised one's top; it declines and the raised one
    // takes it.
    const Vec2 overlap(55, 190);
    // Both boxes must contain the point, or the tap would reach just one creature and prove
    // nothing about passing a touch on.
    ASSERT_TRUE(game.head(0, 1)->boundingBox().containsPoint(overlap));
    ASSERT_TRUE(low->boundingBox().containsPoint(overlap));
    // A single plain roll is enough for two creatures under the finger, since the hidden one
    // declines without drawing.
    game.harness.scriptRandoms({50});
    game.harness.tap(overlap);
    EXPECT_EQ(low->state, WobbletHead::kStateHit);
    EXPECT_EQ(game.scene->score, 1);

    game.harness.tap(game.head(2, 2)->homePosition);
    EXPECT_EQ(game.scene->score, 1);
    EXPECT_TRUE(game.scene->heartFull[2]);
}

struct KindHitCase {
    const char* name;
    float spawnCode;
    std::vector<std::uint32_t> kindDraws;
    std::vector<std::uint32_t> effectDraws; // drawn by the kind's effect before the critical roll
    // False for the bomb, which scores nothing and takes no critical roll. It is then tapped
    // without a scripted roll, so none is left over.
    bool rolls;
    int score;
    int heartsLeft;
    const char* hitFrame;
    const char* sound;
};

class HitKindTest : public ::testing::TestWithParam<KindHitCase> {};

int heartsLeft(const WobbletScene& scene) {
    return int(std::count(std::begin(scene.heartFull), std::end(scene.heartFull), true));
}

TEST_P(HitKindTest, EachKindHasItsEffect) {
    const KindHitCase& c = GetParam();
    QuietGame game;
    game.scene->loseHeart(); // heart 3 empty lets a golden rise
    WobbletHead* head = game.raiseFully(1, 1, c.spawnCode, c.kindDraws);
    // Queued ahead of the roll that goes with the tap, because the kind's effect draws first.
    game.harness.scriptRandoms(c.effectDraws);
    if (c.rolls) {
        game.tap(head);
    } else {
        game.harness.tapNode(head);
    }
    EXPECT_EQ(game.harness.randomsLeft(), 0u);

    EXPECT_EQ(game.scene->score, c.score);
    // One heart was lost during setup, so 2 is the untouched count. A bomb empties both. A golden
    // still shows 2 here, as its heart is refilled only when its star arrives.
    EXPECT_EQ(heartsLeft(*game.scene), c.heartsLeft);
    EXPECT_EQ(head->frameName(), c.hitFrame);
    EXPECT_EQ(head->state, WobbletHead::kStateHit);
    EXPECT_EQ(head->position().y, head->homePosition.y + 68);
    EXPECT_EQ(game.scene->poppedCount, 1);
    EXPECT_EQ(game.scene->comboCount, 1);
    EXPECT_EQ(game.harness.audioCount("playEffect", c.sound), 1u);
    EXPECT_EQ(game.harness.audioCount("playEffect", "sound/hit.mp3"), 1u);

    switch (head->kind) {
    case WobbletHead::kKindBomb: {
        // Accepts either of the first two explosion pictures, as the animation may already have
        // moved on by the time the tap returns.
        const auto explosions = childrenShowing(game.scene, {"wobblet_bomb_v1.png", "wobblet_bomb_v2.png"});
        ASSERT_EQ(explosions.size(), 1u);
        EXPECT_EQ(explosions[0]->position(), head->homePosition + Vec2(0, 60));
        break;
    }
    case WobbletHead::kKindIce:
        // One frame has passed since the hit started the 8 s, so adding it back gives the full
        // time. The multiplier is checked the same way.
        EXPECT_FLOAT_EQ(game.scene->iceTime + kFrame, 8.0f);
        EXPECT_TRUE(game.scene->iceBackground->isVisible());
        EXPECT_EQ(childrenShowing(game.scene, {"common/common_snow.png"}).size(), 5u);
        break;
    case WobbletHead::kKindMultiplier:
        EXPECT_FLOAT_EQ(game.scene->multiplierTime + kFrame, 8.0f);
        EXPECT_TRUE(game.scene->multiplierBackground->isVisible());
        EXPECT_EQ(childrenShowing(game.scene->comboBatch, {"cross2_e1.png"}).size(), 1u) << "x2 shown";
        break;
    default:
        break;
    }

    // The hit sink ends in the hole; effect sprites are gone by then.
    game.stepSeconds(1.3);
    EXPECT_EQ(head->state, WobbletHead::kStateHidden);
    EXPECT_TRUE(childrenShowing(game.scene, {"wobblet_bomb_v6.png"}).empty());
}

// The 26 zeros for ice must match the effect's draws exactly: were one left over, it would serve
// as the critical roll, and a roll of 0 pays ten times. The multiplier scores 2 because it is
// already running when its own point is counted.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HitKindTest,
    ::testing::Values(
        KindHitCase{"Normal", 0.5f, {2}, {}, true, 1, 2, "wobblet_3v.png", "sound/hit.mp3"},
        KindHitCase{"Bomb", -1, {}, {}, false, 0, 0, "wobblet_bombv.png", "sound/bomb.mp3"},
        KindHitCase{"Ice",
                    -999,
                    {1},
                    std::vector<std::uint32_t>(26, 0),
                    true,
                    1,
                    2,
                    "wobblet_icev.png",
                    "sound/hit.mp3"},
        KindHitCase{"MultiplierDoublesItsOwnPoint",
                    -999,
                    {2},
                    {},
                    true,
                    2,
                    2,
                    "wobblet_multiplierv.png",
                    "sound/hit.mp3"},
        KindHitCase{"Golden", -999, {3}, {}, true, 1, 2, "wobblet_goldenv.png", "sound/golden_effect.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CriticalCase {
    const char* name;
    float spawnCode;
    // Counted modulo 100, with remainders 0 to 2 critical: 102 leaves 2 and is critical, while 3
    // is plain.
    std::uint32_t roll;
    int comboBefore;
    // A critical hit pays 10 * (comboBefore + 1), at most 999. With 5 hits before it that is 60;
    // with 99 it would be 1000 and is held at 999.
    int score;
    int criticalShown; // -1: the critical display stays hidden
};

class HitCriticalTest : public ::testing::TestWithParam<CriticalCase> {};

TEST_P(HitCriticalTest, ThreeInAHundredPayTenTimesTheCombo) {
    const CriticalCase& c = GetParam();
    QuietGame game;
    WobbletHead* head = game.raiseFully(0, 2, c.spawnCode, {0});
    game.scene->comboCount = c.comboBefore;
    // Makes the previous hit look as if it had just happened. Otherwise the combo window would
    // have passed and the count set above would start again.
    game.scene->lastHitTime = game.scene->comboClock;
    game.tap(head, c.roll);

    EXPECT_EQ(game.scene->score, c.score);
    WobbletCombo& critical = *game.scene->criticalDisplay;
    EXPECT_EQ(critical.labelSprite->isVisible(), c.criticalShown >= 0);
    // The combo display, shown from the third hit, plays the same sound as a critical. SixthHit
    // therefore expects it twice, and a critical first hit once.
    const bool comboShown = c.comboBefore + 1 > 2;
    const std::size_t criticalSounds = (c.criticalShown >= 0 ? 1 : 0) + (comboShown ? 1 : 0);
    EXPECT_EQ(game.harness.audioCount("playEffect", "sound/critical.mp3"), criticalSounds);
    if (c.criticalShown >= 0) {
        EXPECT_EQ(critical.value, c.criticalShown);
        EXPECT_EQ(critical.labelSprite->position().y, head->homePosition.y + 130);
    }
}

INSTANTIATE_TEST_SUITE_P(Rolls, HitCriticalTest,
                         ::testing::Values(CriticalCase{"RollOneFirstHit", 0.5f, 0, 0, 10, 10},
                                           CriticalCase{"RollThree", 0.5f, 102, 0, 10, 10},
                                           CriticalCase{"RollFourIsPlain", 0.5f, 3, 0, 1, -1},
                                           CriticalCase{"SixthHit", 0.5f, 0, 5, 60, 60},
                                           CriticalCase{"CappedAt999", 0.5f, 0, 99, 999, 999},
                                           CriticalCase{"DummyNeverCritical", -999, 0, 0, 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitTest, ComboDisplayShowsFromTheThirdHitBombsIncluded) {
    QuietGame game;
    WobbletHead* first = game.raise(2, 0, 0.5f, {0});
    WobbletHead* second = game.raise(1, 0, 0.5f, {0});
    WobbletHead* bomb = game.raiseFully(0, 0, -1); // far from the right edge, where the display moves in
    WobbletCombo& combo = *game.scene->comboDisplay;

    game.tap(first);
    game.tap(second);
    EXPECT_FALSE(combo.labelSprite->isVisible());
    EXPECT_EQ(game.scene->comboCount, 2);
    game.harness.tapNode(bomb);
    EXPECT_EQ(game.scene->comboCount, 3);
    EXPECT_TRUE(combo.labelSprite->isVisible());
    EXPECT_EQ(combo.value, 3);
    // The display stands over the creature hit last, here the bomb, and not over the one that
    // began the combo.
    EXPECT_EQ(combo.labelSprite->position(), bomb->homePosition + Vec2(-3, 130));
    EXPECT_EQ(game.scene->score, 2) << "the bomb scores nothing";
    EXPECT_EQ(game.scene->poppedCount, 3);
}

TEST(HitTest, ComboDisplayIsCappedAt999) {
    QuietGame game;
    WobbletHead* head = game.raiseFully(0, 0, 0.5f, {0});
    // The tap makes this 1201, well past the limit. The line below keeps the combo alive, without
    // which the display would have nothing to cap.
    game.scene->comboCount = 1200;
    game.scene->lastHitTime = game.scene->comboClock;
    game.tap(head);
    EXPECT_EQ(game.scene->comboDisplay->value, 999);
}

TEST(HitTest, GoldenRefillsTheNextHeartWhenTheMiddleStarArrives) {
    for (const auto& [round, factor] : {std::pair{1, 1.0}, std::pair{51, 0.5}}) {
        SCOPED_TRACE("round " + std::to_string(round));
        QuietGame game;
        game.scene->i_round = round;
        // Two losses leave just heart 0, so the golden must fill heart 1. Heart 2 staying empty
        // later shows that one golden gives back one heart.
        game.scene->loseHeart();
        game.scene->loseHeart();
        WobbletHead* golden = game.raiseFully(2, 2, -999, {3});
        ASSERT_EQ(golden->kind, WobbletHead::kKindGolden);
        game.tap(golden);
        game.mark();
        const std::vector<std::string> starPictures = {"common/common_golden_star1.png",
                                                       "common/common_golden_star2.png",
                                                       "common/common_golden_star3.png"};
        std::vector<std::string> added;
        // Children come back in the order they were added, so comparing the whole list checks the
        // order of the stars as well as their presence.
        for (const engine::Node* star : childrenShowing(game.scene, starPictures)) {
            added.push_back(star->textureName());
        }
        EXPECT_EQ(added, starPictures) << "added left, middle, right";

        // Two frames before and one frame after the arrival time enclose the refill: 1 s in round
        // 1, 0.5 s in round 51.
        game.stepTo(factor - 2 * kFrame);
        EXPECT_FALSE(game.scene->heartFull[1]);
        game.stepTo(factor + kFrame);
        EXPECT_TRUE(game.scene->heartFull[1]);
        EXPECT_EQ(game.scene->heartIcons[1]->frameName(), "full_heart.png");
        EXPECT_FALSE(game.scene->heartFull[2]);
        EXPECT_TRUE(childrenShowing(game.scene, starPictures).empty());
    }
}

TEST(HitTest, DummyZoomsOnceFreezesTheBoardAndTakesEveryTap) {
    QuietGame game;
    WobbletHead* dummy = game.raise(1, 1, -999, {0});
    WobbletHead* other = game.raiseFully(0, 0, 0.5f, {0});
    ASSERT_EQ(dummy->kind, WobbletHead::kKindDummy);
    // Taken before the tap, because the zoom is worked out from where the dummy was touched, while
    // the tap itself lifts it to its full height.
    const Vec2 at = dummy->position();
    game.harness.clearLog();

    game.tap(dummy, 0);
    EXPECT_FLOAT_EQ(game.scene->scale(), 1.5f);
    const engine::Size size = dummy->contentSize();
    // The distance from the dummy's middle to (160, 256), enlarged by the zoom. For example, with
    // x = 100 and width 80 the shift is (160 - 100 - 40) * 1.5 = 30.
    const Vec2 shift((160 - at.x - size.width / 2) * 1.5f, (256 - at.y - size.height / 2) * 1.5f);
    EXPECT_EQ(game.scene->position(), shift);
    char line[64];
    std::snprintf(line, sizeof line, "position %f %f", double(shift.x), double(shift.y));
    // Counting this exact log line shows that the scene was moved once. The count must still be 1
    // after the second tap.
    EXPECT_EQ(game.harness.logCount(line), 1u);
    EXPECT_EQ(game.scene->zoomedDummy, dummy);
    EXPECT_TRUE(game.scene->dummyBackground->isVisible());
    EXPECT_GT(game.scene->dummyTime, 4.9f);
    // The dummy stays up after a hit, unlike other kinds, so it can be tapped again. A roll of 0
    // would be critical elsewhere but pays 1 here, and the hit isn't counted as popped.
    EXPECT_EQ(dummy->state, WobbletHead::kStateUp);
    EXPECT_EQ(dummy->position(), dummy->homePosition + Vec2(0, 68));
    EXPECT_EQ(game.scene->score, 1);
    EXPECT_EQ(game.scene->poppedCount, 0);
    EXPECT_EQ(stars(game.scene).size(), 12u) << "two bursts per dummy tap";

    // The rest of the board stands still and refuses taps.
    const Vec2 frozenAt = other->position();
    game.stepSeconds(0.5);
    EXPECT_EQ(other->position(), frozenAt);
    game.harness.tapNode(other);
    EXPECT_EQ(other->state, WobbletHead::kStateUp);

    game.scene->multiplierTime = 3;
    game.tap(dummy, 0);
    EXPECT_FLOAT_EQ(game.scene->scale(), 1.5f) << "no second zoom";
    EXPECT_EQ(game.scene->position(), shift);
    EXPECT_EQ(game.harness.logCount(line), 1u);
    EXPECT_EQ(game.scene->score, 3) << "2 under the multiplier, never critical";
    // Half a second has passed since the first tap and the combo still grows, so its window
    // doesn't run out while the dummy state lasts.
    EXPECT_EQ(game.scene->comboCount, 2);

    // A second dummy raised during the state cannot be tapped.
    WobbletHead* late = game.raise(2, 2, -999, {0});
    // Covers a full 0.68 s rise in round 1, so the late dummy is refused because of the running
    // state and not because it is still hidden.
    game.stepSeconds(0.7);
    game.harness.tapNode(late);
    EXPECT_EQ(late->state, WobbletHead::kStateUp);
    EXPECT_FALSE(late->dummyHit);
    EXPECT_EQ(game.scene->score, 3);
}

struct BurstCase {
    int round;
    double stepTime;
    // 0.7 and 0.36 lie just after the end of the rise in their rounds, 0.68 s and 0.34 s. The row
    // with 0.2 taps in mid-rise and expects the same star positions.
    double tapAfter; // seconds into the rise
};

class HitStarBurstTest : public ::testing::TestWithParam<BurstCase> {};

TEST_P(HitStarBurstTest, SixStarsFromTheTopOfTheRaisedCreatureForFiveSteps) {
    const BurstCase& c = GetParam();
    QuietGame game;
    game.scene->i_round = c.round;
    WobbletHead* head = game.raise(2, 1, 0.5f, {0});
    game.stepSeconds(c.tapAfter);
    ASSERT_EQ(head->state, WobbletHead::kStateUp);

    game.harness.scriptRandoms({50});
    // Pressed and released separately so that the stars are read at their starting points, before
    // any frame has moved them.
    game.harness.touchDown(play::GameHarness::worldCentre(head));
    // Based on the hole plus the full rise of 68, not on the current height, which makes a
    // mid-rise tap burst from the same place. The cast cuts the fraction off the sum: a height of
    // 75 gives 37.5 + 68 = 105.5, so 105.
    const Vec2 origin(head->homePosition.x - 38,
                      head->homePosition.y + float(int(head->contentSize().height * 0.5f + 68)));
    const std::vector<engine::Node*> burst = stars(game.scene);
    const struct {
        const char* frame;
        Vec2 offset;
    } expected[6] = {{"star_2.png", {0, 0}},   {"star_3.png", {8, 15}},  {"star_1.png", {23, 7}},
                     {"star_3.png", {38, 10}}, {"star_2.png", {55, 12}}, {"star_1.png", {68, 0}}};
    ASSERT_EQ(burst.size(), 6u);
    // Index i ties a star to its row in the table, so the order in which the stars are added is
    // part of what is checked.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(burst[i]->frameName(), expected[i].frame) << "star " << i + 1;
        EXPECT_EQ(burst[i]->position(), origin + expected[i].offset) << "star " << i + 1;
        EXPECT_EQ(burst[i]->zOrder(), 0);
    }
    game.harness.touchUp(play::GameHarness::worldCentre(head));

    game.mark();
    // Five steps last 0.425 s in round 1 and 0.2125 s in round 51. All six stars must still be
    // there two frames before that and be gone one frame after.
    game.stepTo(5 * c.stepTime - 2 * kFrame);
    ASSERT_EQ(stars(game.scene).size(), 6u);
    EXPECT_LT(stars(game.scene)[0]->position().x, origin.x) << "the left stars fall to the left";
    EXPECT_GT(stars(game.scene)[5]->position().x, origin.x + 68) << "the right stars fall to the right";
    game.stepTo(5 * c.stepTime + kFrame);
    EXPECT_TRUE(stars(game.scene).empty());
}

INSTANTIATE_TEST_SUITE_P(Rounds, HitStarBurstTest,
                         ::testing::Values(BurstCase{1, 0.085, 0.7}, BurstCase{1, 0.085, 0.2},
                                           BurstCase{51, 0.0425, 0.36}));

} // namespace
