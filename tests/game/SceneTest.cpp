// The game scene: layout in each mode, the ready phase, pausing across leaving the stage, a fresh second
// game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "WobbletCommon.h"
#include "WobbletOption.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

using engine::Vec2;
using play::kFrame;
using play::PlayGame;

// Matches on either the texture name or the frame name, so whole pictures and sprite-sheet frames
// are looked up the same way. It searches direct children in child order and returns the first
// match, or null, which the tests also use to prove that something is absent.
engine::Node* childShowing(const engine::Node* parent, const std::string& name) {
    for (engine::Node* child : parent->children()) {
        if (child->textureName() == name || child->frameName() == name) {
            return child;
        }
    }
    return nullptr;
}

// A node that isn't in the list yields the number of children, one past the last valid index.
std::size_t indexOf(const engine::Node* parent, const engine::Node* child) {
    const auto& children = parent->children();
    return std::size_t(std::find(children.begin(), children.end(), child) - children.begin());
}

// Reads the clock from the digit sprites rather than from timeLeft, so it tests what the player
// sees. Frames score_0, score_1, score_3, score_0 become "0130" and then "01:30". The digits must
// exist, which is so in time mode; in the other modes timeDigits[0] is null.
std::string clockText(const WobbletScene& scene) {
    std::string text;
    for (const engine::Sprite* digit : scene.timeDigits) {
        text += digit->frameName().substr(6, 1); // "score_N.png"
    }
    return text.substr(0, 2) + ":" + text.substr(2);
}

class SceneLayoutTest : public ::testing::TestWithParam<tagGameMode> {};

TEST_P(SceneLayoutTest, LaysOutTheBoardForTheMode) {
    const tagGameMode mode = GetParam();
    PlayGame game(mode);
    WobbletScene& scene = *game.scene;
    EXPECT_TRUE(game.harness.logContains("gameMode " + std::to_string(int(mode)) + " 0.000000 0.000000"));
    EXPECT_EQ(scene.parent()->getChildByTag(0), &scene);
    EXPECT_EQ(scene.zOrder(), 0);

    const struct {
        const char* picture;
        Vec2 position;
        int z;
        bool visible;
    } pictures[] = {
        {"game/classic_background.png", {160, 256}, -99, true},
        {"game/classic_table1.png", {160, 328}, -96, true},
        {"game/classic_table2.png", {160, 212}, -94, true},
        {"game/classic_table3.png", {160, 55}, -92, true},
        {"common/common_multiplier_background.png", {160, 256}, 98, false},
        {"common/common_dummy_background.png", {160, 256}, 98, false},
        {"common/common_ice_background.png", {160, 256}, 98, false},
        {"game_wobblet-e1.png", {209, 448}, -99, true},
    };
    // The three multiplier, dummy and ice backgrounds are expected to exist from the start but
    // hidden, so a lookup has to succeed even for pictures that are not on view.
    for (const auto& p : pictures) {
        const engine::Node* node = childShowing(&scene, p.picture);
        ASSERT_NE(node, nullptr) << p.picture;
        EXPECT_EQ(node->position(), p.position) << p.picture;
        EXPECT_EQ(node->zOrder(), p.z) << p.picture;
        EXPECT_EQ(node->isVisible(), p.visible) << p.picture;
    }
    const engine::Node* icon = childShowing(&scene, "game/score_wobblet.png");
    ASSERT_NE(icon, nullptr);
    // The x follows from the picture's own width: an icon 40 wide would sit at 20 + 5 = 25.
    EXPECT_EQ(icon->position(), Vec2(icon->contentSize().width / 2 + 5, 494));
    EXPECT_EQ(icon->zOrder(), -96);
    // The icon and the first table share z -96, so their z values cannot order them; their places
    // in the child list are compared instead. The background and the mascot, both at -99, need the
    // same check.
    EXPECT_LT(indexOf(&scene, icon), indexOf(&scene, childShowing(&scene, "game/classic_table1.png")));
    EXPECT_LT(indexOf(&scene, childShowing(&scene, "game/classic_background.png")),
              indexOf(&scene, childShowing(&scene, "game_wobblet-e1.png")))
        << "the mascot is drawn over the background";

    EXPECT_EQ(scene.scoreBatch->zOrder(), -97);
    EXPECT_EQ(scene.scoreBatch->textureName(), "game/score.png");
    EXPECT_EQ(scene.comboBatch->zOrder(), 99);
    EXPECT_EQ(scene.comboBatch->textureName(), "game/combo.png");

    // The modes split here: time mode has a clock and no hearts, the others have three hearts and
    // no clock. Each branch also checks that the other's sprites are absent.
    if (mode == kGameModeTime) {
        EXPECT_EQ(childShowing(&scene, "full_heart.png"), nullptr);
        EXPECT_FALSE(scene.heartFull[0] || scene.heartFull[1] || scene.heartFull[2]);
        EXPECT_EQ(clockText(scene), "01:30");
        // Two pairs of digits, 23 apart within a pair, leave a gap for the colon at 258. The
        // digits hang from scoreBatch, unlike the score digits below, whose parent is the scene.
        const float xs[] = {216, 239, 279, 302};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(scene.timeDigits[i]->parent(), scene.scoreBatch);
            EXPECT_EQ(scene.timeDigits[i]->position(), Vec2(xs[i], 494));
        }
        const engine::Node* colon = childShowing(&scene, "colon.png");
        ASSERT_NE(colon, nullptr);
        EXPECT_EQ(colon->position(), Vec2(258, 494));
    } else {
        const Vec2 places[] = {{240, 492}, {270, 482}, {300, 492}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(scene.heartFull[i]);
            EXPECT_EQ(scene.heartIcons[i]->frameName(), "full_heart.png");
            EXPECT_EQ(scene.heartIcons[i]->position(), places[i]);
            EXPECT_EQ(scene.heartIcons[i]->parent(), &scene);
        }
        EXPECT_EQ(childShowing(&scene, "colon.png"), nullptr);
        EXPECT_EQ(scene.timeDigits[0], nullptr);
    }

    // The score's digit sprites are created up front and shown as needed. A score of 0 must show
    // exactly one of them, a zero at x 50, and leave the rest hidden.
    int shownDigits = 0;
    for (const engine::Sprite* digit : scene.scoreDigits) {
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(digit->parent(), &scene);
        if (digit->isVisible()) {
            ++shownDigits;
            EXPECT_EQ(digit->position(), Vec2(50, 494));
            EXPECT_EQ(digit->frameName(), "score_0.png");
        }
    }
    EXPECT_EQ(shownDigits, 1);

    const auto* menu = dynamic_cast<engine::Menu*>(
        *std::find_if(scene.children().begin(), scene.children().end(),
                      [](engine::Node* n) { return dynamic_cast<engine::Menu*>(n) != nullptr; }));
    ASSERT_NE(menu, nullptr);
    // With the menu at the origin, the pause item's own position is also its place in the scene.
    // The pause test relies on this when it taps (30, 85).
    EXPECT_EQ(menu->position(), Vec2(0, 0));
    ASSERT_EQ(menu->children().size(), 1u);
    const auto* pause = dynamic_cast<engine::MenuItemImage*>(menu->children()[0]);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->position(), Vec2(30, 85));
    EXPECT_EQ(pause->normalImage()->textureName(), "game/classic_pause1.png");
    EXPECT_EQ(pause->selectedImage()->textureName(), "game/classic_pause2.png");

    // Tags count along the rows from the bottom. Column 2 of row 1 has tag 5, stands at (265, 211)
    // and has z -95. The rows' z values -93, -95 and -97 each lie one below a table's -92, -94 and
    // -96, so a table covers the heads of its own row while they are down.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const WobbletHead* head = game.head(column, row);
            ASSERT_NE(head, nullptr);
            const Vec2 hole(55 + 105 * column, 96 + 115 * row);
            EXPECT_EQ(head->tag(), 3 * row + column);
            EXPECT_EQ(head->position(), hole);
            EXPECT_EQ(head->homePosition, hole);
            EXPECT_EQ(head->zOrder(), -93 - 2 * row);
            EXPECT_EQ(head->parent(), &scene);
            EXPECT_FALSE(head->isVisible());
            EXPECT_EQ(head->state, WobbletHead::kStateHidden);
            EXPECT_EQ(head->scene, &scene);
        }
    }
    // The starting point is the hole of column 0, row 0, from which the other holes are offset.
    EXPECT_EQ(scene.startingPoint(), Vec2(55, 96));
}

INSTANTIATE_TEST_SUITE_P(Modes, SceneLayoutTest,
                         ::testing::Values(kGameModeClassic, kGameModeTime, kGameModeCrazy));

// The samples fit ten frames of 0.2 s followed by a 5 s rest on the first frame, a cycle of 7 s.
// At 7.3 s the second cycle is 0.3 s old and shows frame 2 again. Samples stay 0.1 s or more from
// a frame change, so rounding in the steps cannot tip them over.
TEST(SceneTest, MascotPlaysTenFramesThenRestsFiveSeconds) {
    PlayGame game(kGameModeClassic);
    // The mascot is looked up by its first frame's name, which changes as it plays, so the pointer
    // is taken before time moves on.
    const engine::Node* mascot = childShowing(game.scene, "game_wobblet-e1.png");
    ASSERT_NE(mascot, nullptr);
    game.mark();
    const struct {
        double t;
        const char* frame;
    } samples[] = {{0.1, "game_wobblet-e1.png"}, {0.3, "game_wobblet-e2.png"}, {1.9, "game_wobblet-e10.png"},
                   {2.1, "game_wobblet-e1.png"}, {6.9, "game_wobblet-e1.png"}, {7.3, "game_wobblet-e2.png"}};
    for (const auto& s : samples) {
        game.stepTo(s.t);
        EXPECT_EQ(mascot->frameName(), s.frame) << "at " << s.t;
    }
}

class SceneReadyTest : public ::testing::TestWithParam<tagGameMode> {};

TEST_P(SceneReadyTest, NothingMovesUntilTheReadyPopupHasGone) {
    const tagGameMode mode = GetParam();
    PlayGame game(mode);
    WobbletScene& scene = *game.scene;
    const engine::Node* board = childShowing(&scene, "common/common_board.png");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->zOrder(), 999);
    EXPECT_TRUE(scene.popupShown);

    game.mark();
    // Stops two frames short of 1.5 s, so the frame on which the popup closes stays out of the
    // loop and its checks can be strict.
    while (game.sinceMark() < 1.5 - 2 * kFrame) {
        game.harness.step();
        for (const WobbletHead* head : game.harness.findAll<WobbletHead>()) {
            ASSERT_FALSE(head->isVisible()) << "at " << game.sinceMark();
        }
        ASSERT_EQ(scene.elapsedTime, 0);
        ASSERT_EQ(scene.score, 0);
        // Time mode already holds its full 90 s during the ready phase; in the other modes
        // timeLeft stays 0.
        ASSERT_EQ(scene.timeLeft, mode == kGameModeTime ? 90 : 0);
        ASSERT_TRUE(scene.popupShown);
    }
    // The 2 s limit makes a popup that never closes fail the checks below instead of hanging the
    // test.
    while (scene.popupShown && game.sinceMark() < 2) {
        game.harness.step();
    }
    EXPECT_NEAR(game.sinceMark(), 1.5, 1.5 * kFrame) << "the popup's call-back";
    EXPECT_EQ(childShowing(&scene, "common/common_board.png"), nullptr);
    EXPECT_EQ(scene.i_round, 1) << "the first round starts at once";
    // Exactly one frame has been counted, so the scene's update already runs in the step that
    // closes the popup.
    EXPECT_FLOAT_EQ(scene.elapsedTime, kFrame);

    game.stepSeconds(0.5);
    EXPECT_NEAR(scene.elapsedTime, 0.5 + kFrame, 1.5 * kFrame);
    if (mode == kGameModeTime) {
        // Roughly 89.5 s are left, shown as 01:29: a part second is not rounded up to 01:30.
        EXPECT_EQ(clockText(scene), "01:29");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SceneReadyTest,
                         ::testing::Values(kGameModeClassic, kGameModeTime, kGameModeCrazy));

// Pausing has to outlast a trip off the stage. The music stops and starts again with the scene,
// but the game's clock and the heads must stay frozen because the option layer is still up.
TEST(SceneTest, PausedStaysPausedAcrossLeavingAndReenteringTheStage) {
    PlayGame game(kGameModeClassic);
    game.forgiveMisses();
    game.playUntilReady();
    game.stepSeconds(0.3);
    const std::size_t musicBefore = game.harness.audioCount("playBackgroundMusic", "sound/classic_sound.mp3");
    const std::size_t stopsBefore = game.harness.audioCount("stopBackgroundMusic");
    EXPECT_EQ(musicBefore, 1u);

    game.harness.tap(Vec2(30, 85));
    ASSERT_TRUE(game.scene->paused);
    ASSERT_NE(game.scene->optionLayer, nullptr);
    EXPECT_EQ(game.scene->optionLayer->zOrder(), 999);
    EXPECT_NE(game.harness.find<WobbletOption>(), nullptr);

    // An empty scene pushed on top takes the game off the stage without destroying it. A step
    // follows both the push and the pop so that the change has happened before the audio is
    // counted.
    engine::Director::instance().pushScene(engine::Scene::create());
    game.harness.step();
    EXPECT_EQ(game.harness.audioCount("stopBackgroundMusic"), stopsBefore + 1);
    engine::Director::instance().popScene();
    game.harness.step();
    EXPECT_EQ(game.harness.audioCount("playBackgroundMusic", "sound/classic_sound.mp3"), musicBefore + 1);

    auto& director = engine::Director::instance();
    EXPECT_TRUE(director.scheduler().isTargetPaused(game.scene));
    const float elapsed = game.scene->elapsedTime;
    std::vector<Vec2> positions;
    // Both position lists are gathered in findAll order, so they can be compared entry by entry.
    // Hidden heads are left out of the action check, but their positions are still recorded.
    for (const WobbletHead* head : game.harness.findAll<WobbletHead>()) {
        positions.push_back(head->position());
        if (head->state != WobbletHead::kStateHidden) {
            EXPECT_TRUE(director.actionManager().isTargetPaused(const_cast<WobbletHead*>(head)));
        }
    }
    // A full second of steps gives any timer or action that was wrongly resumed time to show
    // itself.
    game.stepSeconds(1.0);
    EXPECT_EQ(game.scene->elapsedTime, elapsed);
    std::vector<Vec2> after;
    for (const WobbletHead* head : game.harness.findAll<WobbletHead>()) {
        after.push_back(head->position());
    }
    EXPECT_EQ(after, positions);
}

TEST(SceneTest, ASecondGameStartsFromNothing) {
    PlayGame game(kGameModeClassic);
    game.startQuiet();
    game.tap(game.raiseFully(1, 1, 0.5f, {0}));
    // The round is set by hand and a point is scored, so that state carried over into the second
    // game would show up as something other than zero.
    game.scene->i_round = 7;
    ASSERT_EQ(game.scene->score, 1);

    WobbletCommon::restartGame(kGameModeClassic);
    game.harness.step();
    // game.scene was set for the first game, so the new scene is looked up afresh once the step
    // has brought it in.
    const auto* second = game.harness.find<WobbletScene>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameMode, kGameModeClassic);
    EXPECT_EQ(second->score, 0);
    EXPECT_EQ(second->i_round, 0);
    EXPECT_EQ(second->poppedCount, 0);
    EXPECT_TRUE(second->popupShown);
}

} // namespace
