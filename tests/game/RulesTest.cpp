// The rules of one game: score and its display, the combo bonus, hearts, the clock, special states,
// pause, and the end of the game in every mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "WobbletLanguage.h"
#include "WobbletOption.h"
#include "WobbletSummary.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

using engine::Vec2;
using play::kFrame;
using play::PlayGame;

// Joins the digits the player can see, in slot order. Hidden slots are skipped and take no room,
// so the score stays left-aligned.
std::string shownScore(const WobbletScene& scene) {
    std::string digits;
    for (int i = 0; i < 8; ++i) {
        const engine::Sprite* digit = scene.scoreDigits[i];
        if (!digit->isVisible()) {
            continue;
        }
        // The place depends on how many digits came before, not on the slot: "105" must stand at x
        // 50, 72 and 94. The check therefore has to come before the digit is added.
        EXPECT_EQ(digit->position(), Vec2(float(50 + 22 * digits.size()), 494)) << "digit " << i;
        // The digit is the seventh character of its frame name.
        digits += digit->frameName().substr(6, 1);
    }
    return digits;
}

// Reads the digit pictures, not the clock's value, so it tests what is drawn: pictures 0, 1, 2, 9
// give "01:29".
std::string clockText(const WobbletScene& scene) {
    std::string text;
    for (const engine::Sprite* digit : scene.timeDigits) {
        text += digit->frameName().substr(6, 1);
    }
    return text.substr(0, 2) + ":" + text.substr(2);
}

struct ScoreCase {
    int start;
    int add;
    bool multiplier;
    int score;
    const char* shown;
};

class RulesScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(RulesScoreTest, AddScoreDoublesUnderTheMultiplierClampsAndRedraws) {
    const ScoreCase& c = GetParam();
    PlayGame game(kGameModeClassic);
    // The start score goes in before the multiplier is set, so it is not doubled. With a start of
    // 0 the score is left untouched, and the call under test is the first one.
    if (c.start > 0) {
        game.scene->addScore(c.start);
    }
    // A time above 0 is what makes the multiplier count as on.
    game.scene->multiplierTime = c.multiplier ? 1.0f : 0;
    game.scene->addScore(c.add);
    EXPECT_EQ(game.scene->score, c.score);
    EXPECT_EQ(shownScore(*game.scene), c.shown);
}

// Doubling comes before the limit: 99998 + 2 would be 100000 and stops at 99999, as does 99990 +
// 20. 100, 105 and 1007 show that zeros inside and at the end are drawn, and 0 that an empty score
// still shows one digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RulesScoreTest,
    ::testing::Values(ScoreCase{0, 0, false, 0, "0"}, ScoreCase{0, 105, false, 105, "105"},
                      ScoreCase{0, 100, false, 100, "100"}, ScoreCase{0, 10, true, 20, "20"},
                      ScoreCase{0, 99999, false, 99999, "99999"}, ScoreCase{99990, 20, false, 99999, "99999"},
                      ScoreCase{99998, 1, true, 99999, "99999"}, ScoreCase{1000, 7, false, 1007, "1007"}));

// `bonus` is what the closing window adds on top of one point a hit, with the multiplier already
// counted in.
struct ComboCase {
    const char* name;
    int hits;
    bool multiplierAtBonus;
    int bonus;
};

class RulesComboTest : public ::testing::TestWithParam<ComboCase> {};

TEST_P(RulesComboTest, HitsWithinAWindowPayTheirCount) {
    const ComboCase& c = GetParam();
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    game.forgiveMisses();
    std::vector<WobbletHead*> heads;
    for (int i = 0; i < c.hits; ++i) {
        // The index is also the column, so a case can have three hits at most.
        heads.push_back(game.raise(i, 0, 0.5f, {0}));
    }
    game.stepSeconds(0.7);
    for (int i = 0; i < c.hits; ++i) {
        // Three hits spread over 0.4 s, more than the 0.3 s window, so the third counts only
        // because the window starts again at each hit.
        if (i > 0) {
            game.stepSeconds(0.2);
        }
        game.tap(heads[i]);
    }
    // Set after the taps, so the hits themselves pay one point and just the bonus is doubled: two
    // hits give 2 + 4 = 6.
    game.scene->multiplierTime = c.multiplierAtBonus ? 5.0f : 0;
    game.mark();
    // The mark is taken right after the last tap. Two frames before the window closes the bonus
    // must not be paid yet, and one frame after it must.
    game.stepTo(0.3 - 2 * kFrame);
    EXPECT_EQ(game.scene->score, c.hits);
    EXPECT_EQ(game.scene->comboCount, c.hits);
    game.stepTo(0.3 + kFrame);
    EXPECT_EQ(game.scene->score, c.hits + c.bonus);
    // The count and the last hit are cleared with the payment; left standing, they would carry
    // over into the next combo.
    EXPECT_EQ(game.scene->comboCount, 0);
    EXPECT_EQ(game.scene->lastHitTime, 0);
    EXPECT_EQ(game.scene->lastHitPosition, Vec2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, RulesComboTest,
                         ::testing::Values(ComboCase{"OneHitNoBonus", 1, false, 0},
                                           ComboCase{"TwoHits", 2, false, 2},
                                           ComboCase{"TwoHitsDoubled", 2, true, 4},
                                           ComboCase{"ThreeHits", 3, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RulesTest, ComboBonusIsCappedAt999) {
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    game.scene->comboCount = 1500;
    // Makes the window look as if a hit had just landed, so the invented count is paid out when it
    // closes. 1500 without the limit would give 1500 points.
    game.scene->lastHitTime = game.scene->comboClock;
    game.stepSeconds(0.3 + 2 * kFrame);
    EXPECT_EQ(game.scene->score, 999);
}

// `ops` is carried out from left to right; `full` lists the three hearts from the first to the
// last, 1 for a full one.
struct HeartCase {
    const char* ops; // L: loseHeart, G: getHeart
    const char* full;
};

TEST(RulesTest, HeartsEmptyFromTheLastAndRefillFromTheFirst) {
    // "LLGL" goes 111, 110, 100, 110, 100. A fourth loss and a gain at three hearts change
    // nothing, and a refill does not remember which heart was lost.
    const HeartCase cases[] = {{"", "111"},     {"L", "110"},       {"LL", "100"},  {"LLL", "000"},
                               {"LLLL", "000"}, {"G", "111"},       {"LG", "111"},  {"LLG", "110"},
                               {"LLLG", "100"}, {"LLLGGGG", "111"}, {"LLGL", "100"}};
    for (const HeartCase& c : cases) {
        // A new game for each case, so hearts lost in one do not carry over.
        PlayGame game(kGameModeClassic);
        for (const char* op = c.ops; *op; ++op) {
            *op == 'L' ? game.scene->loseHeart() : game.scene->getHeart();
        }
        std::string full;
        // The flag and the picture are checked together, since a change to one without the other
        // would mislead the player.
        for (int i = 0; i < 3; ++i) {
            full += game.scene->heartFull[i] ? '1' : '0';
            EXPECT_EQ(game.scene->heartIcons[i]->frameName(),
                      game.scene->heartFull[i] ? "full_heart.png" : "no_heart.png")
                << c.ops << " heart " << i + 1;
        }
        EXPECT_EQ(full, c.full) << c.ops;
    }
}

// The times in seconds are the full 8, 5 and 8 multiplied by the round factor: in round 50 that is
// 8 * 0.51 = 4.08 and 5 * 0.51 = 2.55. From round 51 the factor rests at 0.5.
struct DurationCase {
    int round;
    float multiplier, dummy, ice;
};

class RulesStateTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(RulesStateTest, SpecialStatesLastByRoundAndRestartWhenSwitchedOnAgain) {
    const DurationCase& c = GetParam();
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    game.forgiveMisses();
    game.scene->i_round = c.round;
    WobbletScene& scene = *game.scene;

    // Pointers to members let one loop test three states that differ only in their switch, timer,
    // background and length.
    const struct {
        const char* name;
        void (WobbletScene::*turnOn)();
        float WobbletScene::*time;
        engine::Sprite* WobbletScene::*background;
        float duration;
    } states[] = {
        {"multiplier", &WobbletScene::turnOnMultiplier, &WobbletScene::multiplierTime,
         &WobbletScene::multiplierBackground, c.multiplier},
        {"dummy", &WobbletScene::turnOnDummy, &WobbletScene::dummyTime, &WobbletScene::dummyBackground,
         c.dummy},
        {"ice", &WobbletScene::turnOnIce, &WobbletScene::iceTime, &WobbletScene::iceBackground, c.ice}};
    // A state is run to its end before the next one is switched on, so the timers do not overlap.
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        (scene.*s.turnOn)();
        EXPECT_FLOAT_EQ(scene.*s.time, s.duration);
        EXPECT_TRUE((scene.*s.background)->isVisible());
        game.stepSeconds(1.0);
        // Shows that time has really run off before the second switch-on; otherwise a call that
        // did nothing would pass the next check.
        EXPECT_LT(scene.*s.time, s.duration - 0.9f);
        (scene.*s.turnOn)();
        EXPECT_FLOAT_EQ(scene.*s.time, s.duration) << "set again, not added";
        game.mark();
        game.stepTo(s.duration - 2 * kFrame);
        EXPECT_TRUE((scene.*s.background)->isVisible());
        game.stepTo(s.duration + kFrame);
        EXPECT_EQ(scene.*s.time, 0);
        EXPECT_FALSE((scene.*s.background)->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Rounds, RulesStateTest,
                         ::testing::Values(DurationCase{1, 8.0f, 5.0f, 8.0f},
                                           DurationCase{50, 4.08f, 2.55f, 4.08f},
                                           DurationCase{51, 4.0f, 2.5f, 4.0f},
                                           DurationCase{90, 4.0f, 2.5f, 4.0f}));

// The taps on the dummy open a combo and start the state, which freezes the rest of the board. The
// test then crosses the end of the state and checks what is undone, what is dropped and what runs
// on.
TEST(RulesTest, EndOfTheDummyStateResumesTheBoardAndSinksTheDummy) {
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    WobbletHead* dummy = game.raise(1, 1, -999, {0});
    WobbletHead* other = game.raiseFully(0, 0, 0.5f, {0});
    game.tap(dummy);
    game.tap(dummy);
    ASSERT_EQ(game.scene->comboCount, 2);
    ASSERT_EQ(game.scene->zoomedDummy, dummy);
    // The place and the clock are taken after the taps, when the state already holds them still.
    const Vec2 frozenAt = other->position();
    const float timeLeft = game.scene->timeLeft;

    // The combo window, the clock and the round director stand still during the state.
    game.stepSeconds(4.9);
    EXPECT_EQ(game.scene->comboCount, 2);
    EXPECT_EQ(game.scene->timeLeft, timeLeft);
    EXPECT_EQ(other->position(), frozenAt);
    // 4.9 s and these 0.2 s lie on either side of the end of the 5 s state.
    game.stepSeconds(0.2);

    EXPECT_EQ(game.scene->dummyTime, 0);
    EXPECT_FALSE(game.scene->dummyBackground->isVisible());
    EXPECT_EQ(game.scene->zoomedDummy, nullptr);
    EXPECT_FLOAT_EQ(game.scene->scale(), 1.0f);
    EXPECT_EQ(game.scene->position(), Vec2(0, 0));
    EXPECT_EQ(game.scene->comboCount, 0);
    EXPECT_EQ(game.scene->score, 2) << "the window closed without a bonus";
    // Two hits pay two points, but the dummy counts as one popped creature, and only when its
    // state ends.
    EXPECT_EQ(game.scene->poppedCount, 1);
    EXPECT_EQ(dummy->state, WobbletHead::kStateHit);
    EXPECT_EQ(dummy->frameName(), "wobblet_dummy_v1.png");
    // The grace starts when the state ends, so that wobblets held up for seconds do not cost a
    // heart as they sink together.
    EXPECT_GT(game.scene->missGraceTime, 1.8f);

    game.stepSeconds(1.0);
    EXPECT_EQ(dummy->state, WobbletHead::kStateHidden);
    EXPECT_EQ(other->state, WobbletHead::kStateHidden) << "resumed, it sank";
    EXPECT_TRUE(game.scene->heartFull[2]) << "sinking within the grace costs nothing";
}

// Taps a button picture where the player sees it; during the dummy zoom it has moved with the board.
void tapShownButton(PlayGame& game, const char* picture) {
    const engine::Node* button = game.harness.findByTexture(picture);
    // A failed ASSERT leaves just this helper, not the test that called it; the test goes on with
    // its next line.
    ASSERT_NE(button, nullptr) << picture;
    // The world position includes the board's zoom and shift, so this tests that the player can
    // still reach the button while the dummy is enlarged.
    const Vec2 at = play::GameHarness::worldCentre(button);
    ASSERT_TRUE(at.x > 0 && at.x < 320 && at.y > 0 && at.y < 512) << picture << " is off the screen";
    game.harness.tapNode(button);
}

TEST(RulesTest, ResumingDuringADummyStateKeepsTheRestOfTheBoardFrozen) {
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    WobbletHead* dummy = game.raiseFully(0, 0, -999, {0});
    WobbletHead* other = game.raise(2, 2, 0.5f, {0});
    // 0.3 s is too short for a full rise of 60, so the wobblet freezes on its way. One at full
    // height could not show later whether it moves on.
    game.stepSeconds(0.3);
    game.tap(dummy);
    ASSERT_EQ(game.scene->zoomedDummy, dummy);
    const Vec2 frozenAt = other->position();
    ASSERT_LT(frozenAt.y, other->homePosition.y + 60) << "caught half-way up";

    tapShownButton(game, "game/classic_pause1.png");
    ASSERT_TRUE(game.scene->paused);
    tapShownButton(game, "game/classic_pause1.png"); // a second press while paused replaces the panel
    ASSERT_EQ(game.harness.findAll<WobbletOption>().size(), 1u);
    // Taken while paused, so the exact comparison below also covers the scene change.
    const float dummyTime = game.scene->dummyTime;
    // Leaving and re-entering the stage while paused must not lose what the dummy froze either.
    engine::Director::instance().pushScene(engine::Scene::create());
    // A step after the push and another after the pop let the director carry out the scene change,
    // so the stage really leaves and enters again.
    game.harness.step();
    engine::Director::instance().popScene();
    game.harness.step();
    game.stepSeconds(1.0);
    EXPECT_EQ(game.scene->dummyTime, dummyTime);

    tapShownButton(game, "option/option_resume1.png");
    game.harness.step();
    ASSERT_FALSE(game.scene->paused);
    ASSERT_EQ(game.harness.find<WobbletOption>(), nullptr);
    game.stepSeconds(1.0);
    EXPECT_LT(game.scene->dummyTime, dummyTime - 0.9f) << "the game itself goes on";
    EXPECT_EQ(other->position(), frozenAt) << "still frozen by the dummy state";
    auto& actions = engine::Director::instance().actionManager();
    // The mascot stands for what the dummy does not freeze. It is found by the start of its frame
    // name, since its animation changes the rest.
    const auto& children = game.scene->children();
    const auto mascot = std::find_if(children.begin(), children.end(), [](const engine::Node* child) {
        return child->frameName().rfind("game_wobblet-e", 0) == 0;
    });
    ASSERT_NE(mascot, children.end());
    EXPECT_FALSE(actions.isTargetPaused(*mascot)) << "what ran before the pause runs again";
    // Two freezes overlap here: resuming may lift the pause but not the dummy's. Waking all
    // children alike would let this wobblet move on too early.
    EXPECT_TRUE(actions.isTargetPaused(other));
    game.tap(dummy);
    // One point from the tap that began the state and one from this tap, so the dummy takes hits
    // again after the pause.
    EXPECT_EQ(game.scene->score, 2);

    game.stepSeconds(game.scene->dummyTime + 2 * kFrame);
    ASSERT_EQ(game.scene->dummyTime, 0);
    game.stepSeconds(0.1);
    EXPECT_GT(other->position().y, frozenAt.y) << "the end of the state wakes it";
}

TEST(RulesTest, PauseFreezesTheGameAndASecondPauseReplacesThePanel) {
    PlayGame game(kGameModeClassic);
    game.forgiveMisses();
    game.playUntilReady();
    game.stepSeconds(0.5);
    game.scene->doMenu();
    EXPECT_EQ(game.harness.audioCount("playEffect", "sound/click.mp3"), 1u);
    EXPECT_TRUE(game.scene->paused);
    engine::Node* panel = game.scene->optionLayer;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), game.scene);
    const float elapsed = game.scene->elapsedTime;
    game.stepSeconds(1.0);
    EXPECT_EQ(game.scene->elapsedTime, elapsed);

    // Called while already paused: the old panel has to go before the new one comes, or two would
    // lie on top of each other.
    game.scene->doMenu();
    EXPECT_EQ(game.harness.findAll<WobbletOption>().size(), 1u);
    EXPECT_EQ(game.scene->optionLayer->parent(), game.scene);
}

// The critical label and the x2 cross live in the combo batch, a level below the scene's children.
TEST(RulesTest, PauseFreezesTheEffectsInTheComboBatchAndResumeRunsThemOn) {
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    game.forgiveMisses();
    // The cross comes with a hit under the multiplier, so the multiplier has to be on before the
    // tap.
    game.scene->turnOnMultiplier();
    WobbletHead* head = game.raiseFully(1, 1, 0.5f, {0});
    game.tap(head, 1); // critical
    const engine::Sprite* word = game.scene->criticalDisplay->labelSprite;
    ASSERT_TRUE(word->isVisible());
    // The Ptr holds a reference of its own, so the node can still be asked for its parent even if
    // the game has removed it.
    const engine::Ptr<engine::Node> cross = game.harness.findByFrame("cross2_e1.png"); // kept, should it go
    ASSERT_NE(cross, nullptr);
    ASSERT_EQ(cross->parent(), game.scene->comboBatch);

    tapShownButton(game, "game/classic_pause1.png");
    ASSERT_TRUE(game.scene->paused);
    const Vec2 crossAt = cross->position();
    const float wordScale = word->scale();
    // 1.5 s is longer than the 1.3 s in which both effects finish after the resume, so an effect
    // that was not frozen would be over by now.
    game.stepSeconds(1.5);
    EXPECT_EQ(word->opacity(), 255);
    EXPECT_EQ(word->scale(), wordScale);
    EXPECT_EQ(cross->parent(), game.scene->comboBatch);
    EXPECT_EQ(cross->position(), crossAt);

    tapShownButton(game, "option/option_resume1.png");
    game.stepSeconds(1.3);
    EXPECT_EQ(word->opacity(), 0);
    // The cross changes its picture as it plays, so it is gone only when none of the three frames
    // is found.
    EXPECT_EQ(game.harness.findByFrame("cross2_e1.png"), nullptr);
    EXPECT_EQ(game.harness.findByFrame("cross2_e2.png"), nullptr);
    EXPECT_EQ(game.harness.findByFrame("cross2_e3.png"), nullptr);
}

// Cuts off the fraction, as the summary's time does: 91.5 gives 91.
int wholeSeconds(float seconds) {
    return int(seconds);
}

TEST(RulesTest, ABombAtThreeHeartsEndsTheGameAndTheSummarySlidesDown) {
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    WobbletHead* bomb = game.raiseFully(1, 1, -1);
    game.harness.tapNode(bomb);

    // Hearts empty from the last to the first, so an empty first heart means that the bomb took
    // all three.
    EXPECT_FALSE(game.scene->heartFull[0]);
    EXPECT_FLOAT_EQ(game.scene->gameOverDelay, 1.5f);
    const std::string text = WobbletLanguage::sharedLanguage()->getText("common.gameover.text");
    // The text comes from the language table; if it were empty, the search below would prove
    // nothing.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(game.harness.findByText(text), nullptr);
    EXPECT_EQ(game.scene->summaryScene, nullptr);

    game.mark();
    // The popup's delay is checked from both sides: two frames early there is no summary, one
    // frame late there is.
    game.stepTo(1.5 - 2 * kFrame);
    EXPECT_EQ(game.scene->summaryScene, nullptr);
    EXPECT_FALSE(game.scene->gameOver);
    game.stepTo(1.5 + kFrame);
    ASSERT_NE(game.scene->summaryScene, nullptr);
    EXPECT_TRUE(game.scene->gameOver);
    // -1 means that no end is pending, which differs from a delay that has just run down to 0.
    EXPECT_EQ(game.scene->gameOverDelay, -1);
    EXPECT_EQ(game.scene->summaryScene->zOrder(), 999);
    // The screen is 512 high, so the summary starts mostly above it and slides down to (0, 0)
    // within half a second.
    EXPECT_GT(game.scene->summaryScene->position().y, 400);
    game.stepSeconds(0.5);
    EXPECT_EQ(game.scene->summaryScene->position(), Vec2(0, 0));

    const auto* summary = game.harness.find<WobbletSummary>();
    ASSERT_NE(summary, nullptr);
    // A tapped bomb counts as popped although it pays no points.
    EXPECT_EQ(summary->poppedCount, 1);
    EXPECT_EQ(summary->score, 0);
    EXPECT_EQ(summary->elapsedSeconds, wholeSeconds(game.scene->elapsedTime));
    EXPECT_EQ(game.harness.host().ads, (std::vector<std::string>{"gamegift", "gamegift"}));

    // Over: the update has stopped and the pause button does nothing.
    const float elapsed = game.scene->elapsedTime;
    game.stepSeconds(1.0);
    EXPECT_EQ(game.scene->elapsedTime, elapsed);
    game.scene->doMenu();
    EXPECT_EQ(game.scene->optionLayer, nullptr);
    EXPECT_FALSE(game.scene->paused);
}

// A wobblet raised while the game-over popup shows is still up when the summary slides in; tapped where it
// shows, below the summary, it scores nothing.
TEST(RulesTest, NoTapScoresOnceTheGameHasEnded) {
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    WobbletHead* bomb = game.raiseFully(1, 1, -1);
    game.harness.tapNode(bomb);
    game.mark();
    // The late wobblet rises 0.6 s before the end, so it is up but not yet sinking when the
    // summary comes.
    game.stepTo(0.9);
    WobbletHead* late = game.raise(0, 0, 0.5f, {0});

    // 0.15 s after the summary appeared: the game is over, but the summary has not yet covered the
    // lower part of the board, where the tap lands.
    game.stepTo(1.65);
    ASSERT_TRUE(game.scene->gameOver);
    ASSERT_GT(game.scene->summaryScene->position().y, 200) << "still sliding in";
    ASSERT_EQ(late->state, WobbletHead::kStateUp);
    game.tap(late);
    // One more step, so that an effect of the tap that came a frame late would show as well.
    game.harness.step();

    EXPECT_EQ(late->state, WobbletHead::kStateUp);
    EXPECT_EQ(game.scene->score, 0);
    EXPECT_EQ(game.harness.audioCount("playEffect", "sound/hit.mp3"), 1u) << "the bomb's only";
    const auto* summary = game.harness.find<WobbletSummary>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->score, game.scene->score);
}

TEST(RulesTest, TimeGameClockStandsDuringADummyState) {
    PlayGame game(kGameModeTime);
    EXPECT_EQ(clockText(*game.scene), "01:30");
    game.startQuiet();
    EXPECT_FLOAT_EQ(game.scene->timeLeft, 90 - kFrame) << "the clock runs from the frame the popup goes";
    // The clock shows whole seconds and drops the fraction, so one frame below 90 already reads
    // 01:29.
    EXPECT_EQ(clockText(*game.scene), "01:29");
    WobbletHead* dummy = game.raiseFully(1, 1, -999, {0});
    game.tap(dummy);
    const float timeLeft = game.scene->timeLeft;
    game.stepSeconds(4.5);
    EXPECT_EQ(game.scene->timeLeft, timeLeft);
    // The state ends during these 1.5 s, about 5 s after the tap, and the clock then runs for
    // roughly the last second. The check asks for 0.4 s, so it does not hang on the exact frame.
    game.stepSeconds(1.5);
    EXPECT_LT(game.scene->timeLeft, timeLeft - 0.4f);
}

// Taps every raised normal wobblet (never a bomb) once it stands, for the first `seconds` of play.
void playAndThenLetGo(PlayGame& game, double seconds, double limit) {
    game.mark();
    // The limit ends the loop if the game does not; the caller then fails on `gameOver` instead of
    // hanging.
    while (!game.scene->gameOver && game.sinceMark() < limit) {
        if (game.sinceMark() < seconds) {
            for (WobbletHead* head : game.harness.findAll<WobbletHead>()) {
                // A positive kind leaves out bombs and specials, 60 above home is the full height,
                // and a running game-over delay means the result is settled. The tap is left out
                // in those cases.
                if (head->state == WobbletHead::kStateUp && head->kind > 0 &&
                    head->position().y >= head->homePosition.y + 60 && !(game.scene->gameOverDelay > 0)) {
                    game.harness.tapNode(head);
                    // At most one tap a frame, like a single finger.
                    break;
                }
            }
        }
        game.harness.step();
    }
}

class RulesWholeGameTest : public ::testing::TestWithParam<tagGameMode> {};

TEST_P(RulesWholeGameTest, PlaysToTheEndAndHandsOverToTheSummary) {
    const tagGameMode mode = GetParam();
    PlayGame game(mode);
    game.playUntilReady();
    // Ten seconds of play earn a score; after that the untapped wobblets take the hearts, or the
    // clock runs out in the time game. 200 s is well beyond the 90 s clock.
    playAndThenLetGo(game, 10.0, 200.0);
    ASSERT_TRUE(game.scene->gameOver);
    EXPECT_GT(game.scene->score, 0);
    EXPECT_GT(game.scene->poppedCount, 0);
    if (mode == kGameModeTime) {
        EXPECT_EQ(game.scene->timeLeft, 0);
        EXPECT_EQ(clockText(*game.scene), "00:00");
        EXPECT_NEAR(game.scene->elapsedTime, 91.5, 3 * kFrame) << "90 s of clock and the popup's 1.5 s";
    } else {
        // False only if all three hearts are empty, which is what ends the classic and crazy
        // games. The time game ends by its clock, so its hearts are not checked.
        EXPECT_FALSE(game.scene->heartFull[0] || game.scene->heartFull[1] || game.scene->heartFull[2]);
    }
    const auto* summary = game.harness.find<WobbletSummary>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->gameMode, mode);
    EXPECT_EQ(summary->score, game.scene->score);
    EXPECT_EQ(summary->poppedCount, game.scene->poppedCount);
    EXPECT_EQ(summary->elapsedSeconds, wholeSeconds(game.scene->elapsedTime));
    // The whole list is compared, so a third request, or one for another place, would fail as
    // well.
    EXPECT_EQ(game.harness.host().ads, (std::vector<std::string>{"gamegift", "gamegift"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, RulesWholeGameTest,
                         ::testing::Values(kGameModeClassic, kGameModeTime, kGameModeCrazy));

} // namespace
