// The shared helpers on a running game: the popup's timing, the cross effect by round, the snow with
// pinned random draws, the time text and the frame animations.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "WobbletAnimation.h"
#include "WobbletCommon.h"
#include "WobbletMenu.h"
#include "WobbletScene.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/resources/Animation.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/SpriteBatchNode.h"
#include "support/GameHarness.h"

namespace {

using wobblet::test::GameHarness;

constexpr double kFrame = 1.0 / 60;

// Records the boards its popups hand back.
struct PopupReceiver : engine::Node {
    void done(engine::Node* board) { boards.push_back(board); }
    std::vector<engine::Node*> boards;
};

class CommonTest : public testing::Test {
protected:
    void SetUp() override {
        game.step();
        menu = game.find<WobbletMenu>();
        ASSERT_NE(menu, nullptr);
    }

    std::vector<engine::Node*> flakes() const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : menu->children()) {
            if (child->textureName() == "common/common_snow.png") {
                found.push_back(child);
            }
        }
        return found;
    }

    GameHarness game;
    WobbletMenu* menu = nullptr;
};

TEST_F(CommonTest, PopupDropsWobblesAndCallsBackWithItsBoardAfterOneAndAHalfSeconds) {
    engine::Ptr<PopupReceiver> receiver = engine::make<PopupReceiver>();
    engine::Sprite* board = WobbletCommon::showPopup("Ready", 22, menu, receiver.get(), &PopupReceiver::done);

    const float boardHeight = board->contentSize().height;
    ASSERT_GT(boardHeight, 0);
    EXPECT_EQ(board->parent(), menu);
    EXPECT_EQ(board->zOrder(), 999);
    EXPECT_EQ(board->position(), engine::Vec2(160, 512 + boardHeight / 2));
    ASSERT_EQ(board->children().size(), 1u);
    auto* label = dynamic_cast<engine::LabelTTF*>(board->children()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "Ready");
    EXPECT_EQ(label->fontName(), "FrLt DFGirl.ttf");
    EXPECT_EQ(label->fontSize(), 22);
    EXPECT_EQ(label->position(), engine::Vec2(board->contentSize().width / 2, boardHeight / 2));

    game.stepSeconds(0.3);
    EXPECT_NEAR(board->position().x, 160, 1e-3);
    EXPECT_NEAR(board->position().y, 256, 1e-3);
    game.stepSeconds(0.18); // halfway through the wobble it leans
    EXPECT_GT(std::abs(board->rotation()), 1.0f);
    game.stepSeconds(0.18 + kFrame);
    EXPECT_NEAR(board->rotation(), 0, 1e-3);

    game.stepSeconds(1.5 - 0.66 - 3 * kFrame);
    EXPECT_TRUE(receiver->boards.empty()) << "not before 1.5 s";
    game.step(3);
    ASSERT_EQ(receiver->boards.size(), 1u);
    EXPECT_EQ(receiver->boards[0], board);
    game.stepSeconds(1);
    EXPECT_EQ(receiver->boards.size(), 1u) << "once";
    EXPECT_EQ(board->parent(), menu) << "the caller decides the removal";
}

TEST_F(CommonTest, PopupWithoutTargetCallsTheSelectorOnTheBoard) {
    engine::Node* calledOn = nullptr;
    engine::Sprite* board =
        WobbletCommon::showPopup("Go", 22, menu, [&](engine::Node* node) { calledOn = node; });
    game.stepSeconds(1.5 + kFrame);
    EXPECT_EQ(calledOn, board);

    // The member-function form with no target: a selector of a class the board is not is never called.
    engine::Sprite* second =
        WobbletCommon::showPopup<PopupReceiver>("Go", 22, menu, nullptr, &PopupReceiver::done);
    game.stepSeconds(1.5 + kFrame);
    EXPECT_EQ(second->parent(), menu);
}

// Steps whole frames until `seconds` have passed since it was made.
class Clock {
public:
    explicit Clock(GameHarness& game) : game_(game) {}
    void advanceTo(double seconds) {
        while (frames_ * kFrame < seconds - 1e-9) {
            game_.step();
            ++frames_;
        }
    }

private:
    GameHarness& game_;
    int frames_ = 0;
};

struct CrossCase {
    int round;
    float duration;
    unsigned passes;
};

class CrossTest : public testing::TestWithParam<CrossCase> {};

// A new pass of the animation starts on frame 1; after the last pass frame 3 stays until the rise ends.
TEST_P(CrossTest, RisesSixtyUnitsWhileItsAnimationPlaysThePassesOfTheRound) {
    const CrossCase& c = GetParam();
    GameHarness game;
    engine::Director::instance().replaceScene(WobbletScene::sceneWithGameMode(kGameModeClassic));
    game.step();
    auto* scene = game.find<WobbletScene>();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->comboBatch, nullptr);
    scene->i_round = c.round;

    const engine::Vec2 start(100, 200);
    const std::size_t before = scene->comboBatch->children().size();
    WobbletCommon::showCross(start, scene);
    ASSERT_EQ(scene->comboBatch->children().size(), before + 1);
    engine::Ptr<engine::Node> cross(scene->comboBatch->children().back());
    EXPECT_EQ(cross->frameName(), "cross2_e1.png");
    EXPECT_EQ(cross->position(), start);

    Clock clock(game);
    if (c.passes > 1) {
        clock.advanceTo(0.3 * (c.passes - 1) + 0.05);
        EXPECT_EQ(cross->frameName(), "cross2_e1.png") << "pass " << c.passes << " has begun";
    }
    if (0.3 * c.passes + 0.05 < c.duration - 0.02) {
        clock.advanceTo(0.3 * c.passes + 0.05);
        EXPECT_EQ(cross->frameName(), "cross2_e3.png") << "no pass after pass " << c.passes;
    }
    clock.advanceTo(c.duration - 0.03);
    EXPECT_EQ(cross->parent(), scene->comboBatch);
    EXPECT_GT(cross->position().y, start.y + 55);
    EXPECT_LT(cross->position().y, start.y + 60);
    clock.advanceTo(c.duration + 2 * kFrame);
    EXPECT_EQ(cross->parent(), nullptr) << "removed once risen";
    EXPECT_NEAR(cross->position().y, start.y + 60, 1e-3);
    EXPECT_EQ(cross->position().x, start.x);
}

INSTANTIATE_TEST_SUITE_P(Rounds, CrossTest,
                         testing::Values(CrossCase{1, 1.0f, 3}, CrossCase{11, 0.9f, 3},
                                         CrossCase{12, 0.89f, 2}, CrossCase{41, 0.6f, 2},
                                         CrossCase{42, 0.59f, 1}, CrossCase{60, 0.5f, 1}),
                         [](const testing::TestParamInfo<CrossCase>& info) {
                             return "Round" + std::to_string(info.param.round);
                         });

// Draws per flake after the count: x, y, direction, drift, duration.
struct Flake {
    std::uint32_t x, y, direction, drift, duration;
    engine::Vec2 start, end;
    double seconds;
};

TEST_F(CommonTest, SnowFallsFromTheDrawnPlacesToTheGroundAndGoes) {
    const std::vector<Flake> expected = {
        {0, 0, 1, 0, 0, {20, 300}, {40, 0}, 4},        // odd direction: to the right
        {299, 179, 2, 39, 7, {319, 479}, {260, 0}, 7}, // even: to the left, by 59
        {300, 180, 3, 40, 2, {20, 300}, {40, 0}, 5},   // the ranges wrap
        {4294967295u, 4294967295u, 4294967295u, 4294967295u, 4294967295u, {215, 375}, {250, 0}, 7},
        {150, 90, 0, 10, 5, {170, 390}, {140, 0}, 6},
    };
    std::vector<std::uint32_t> draws = {0}; // 5 + 0 mod 5 = 5 flakes
    for (const Flake& f : expected) {
        draws.insert(draws.end(), {f.x, f.y, f.direction, f.drift, f.duration});
    }
    game.scriptRandoms(draws);
    WobbletCommon::initSnow(menu);
    EXPECT_EQ(game.randomsLeft(), 0u);

    const std::vector<engine::Node*> made = flakes();
    ASSERT_EQ(made.size(), expected.size());
    std::vector<engine::Ptr<engine::Node>> kept(made.begin(), made.end());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->position(), expected[i].start) << "flake " << i;
        EXPECT_EQ(made[i]->zOrder(), 99);
    }
    Clock clock(game);
    for (double seconds : {4.0, 5.0, 6.0, 7.0}) {
        clock.advanceTo(seconds - 0.05);
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (expected[i].seconds == seconds) {
                EXPECT_EQ(made[i]->parent(), menu) << "flake " << i << " still falling";
                EXPECT_GT(made[i]->position().y, 0);
            }
        }
        clock.advanceTo(seconds + 2 * kFrame);
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (expected[i].seconds == seconds) {
                EXPECT_EQ(made[i]->parent(), nullptr) << "flake " << i << " gone at " << seconds;
                EXPECT_NEAR(made[i]->position().x, expected[i].end.x, 1e-3) << "flake " << i;
                EXPECT_NEAR(made[i]->position().y, 0, 1e-3) << "flake " << i;
            }
        }
    }
}

TEST_F(CommonTest, SnowMakesFiveToNineFlakes) {
    for (std::uint32_t countDraw : {0u, 4u, 5u, 9u, 4294967295u}) {
        game.scriptRandoms({countDraw});
        const std::size_t before = flakes().size();
        WobbletCommon::initSnow(menu);
        EXPECT_EQ(flakes().size() - before, 5 + countDraw % 5) << "draw " << countDraw;
    }
}

TEST_F(CommonTest, SceneSwitchesReplaceTheRunningSceneWithANewGameOrTheMenu) {
    for (tagGameMode mode : {kGameModeTime, kGameModeCrazy}) {
        WobbletCommon::restartGame(mode);
        game.step();
        const auto* play = game.find<WobbletScene>();
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->gameMode, mode);
        EXPECT_EQ(game.find<WobbletMenu>(), nullptr);
    }
    WobbletCommon::showMenu();
    game.step();
    EXPECT_NE(game.find<WobbletMenu>(), nullptr);
    EXPECT_EQ(game.find<WobbletScene>(), nullptr);
}

TEST(CommonTimeTest, NowFormatsLocalTimeInAtMost127Characters) {
    const std::string text = WobbletCommon::now("%c");
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size(), 127u);
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    EXPECT_EQ(WobbletCommon::now("%Y"), std::to_string(1900 + local.tm_year));

    const std::string tooLong(200, 'x');
    EXPECT_EQ(WobbletCommon::now(tooLong.c_str()), "") << "a text that does not fit is not returned cut";
    EXPECT_EQ(WobbletCommon::now(std::string(127, 'y').c_str()), std::string(127, 'y'));
}

TEST_F(CommonTest, AnimationsNameTheNumberedFramesAndKeepTheRestoreFlag) {
    engine::Ptr<engine::Animation> plain = WobbletAnimation::create("cross2_e%d.png", 3, 0.1f);
    ASSERT_EQ(plain->frames().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plain->frames()[i]->name(), "cross2_e" + std::to_string(i + 1) + ".png");
    }
    EXPECT_FLOAT_EQ(plain->delayPerUnit(), 0.1f);
    EXPECT_FALSE(plain->restoreOriginalFrame());
    EXPECT_TRUE(WobbletAnimation::create("cross2_e%d.png", 3, 0.1f, true)->restoreOriginalFrame());
    EXPECT_FALSE(
        WobbletAnimation::animate("cross2_e%d.png", 3, 0.1f, false)->animation()->restoreOriginalFrame());
    EXPECT_FLOAT_EQ(WobbletAnimation::animate("wobblet_5_l_e%d.png", 2, 0.2f)->duration(), 0.4f);
    // More frames than the usual ten; the two missing ones keep their time.
    engine::Ptr<engine::Animation> longer = WobbletAnimation::create("game_wobblet-e%d.png", 12, 0.2f);
    EXPECT_EQ(longer->frames().size(), 10u);
    EXPECT_FLOAT_EQ(longer->duration(), 12 * 0.2f);
}

} // namespace
