// The combo and critical displays: which digits show, where, which pop and which hold, and the fade.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "PlayFixture.h"
#include "WobbletCombo.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

using engine::Vec2;

const Vec2 kAt{160, 200};
constexpr float kDigitY = 230; // 30 above the point

struct ShowCase {
    int previous; // shown just before; -1: the first show of a fresh display
    int value;
    std::array<bool, 3> shown;   // hundreds, tens, units
    std::array<float, 3> digitX; // for the shown digits
    float wordX;
    std::array<bool, 3> pops; // for the shown digits; the word always pops
};

class ComboShowTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ComboShowTest, ShowsAndPopsTheChangedDigits) {
    const ShowCase& c = GetParam();
    play::PlayGame game(kGameModeClassic);
    WobbletCombo& display = *game.scene->comboDisplay;
    if (c.previous >= 0) {
        display.show(kAt, c.previous);
    }
    display.show(kAt, c.value);
    EXPECT_EQ(display.value, c.value);

    const std::string digits = std::to_string(c.value);
    int shownIndex = 0;
    for (int place = 0; place < 3; ++place) {
        engine::Sprite* digit = display.digitSprites[place];
        ASSERT_EQ(digit->isVisible(), c.shown[place]) << "place " << place;
        if (!c.shown[place]) {
            continue;
        }
        EXPECT_EQ(digit->frameName(), "combo_" + digits.substr(shownIndex++, 1) + ".png")
            << "place " << place;
        EXPECT_EQ(digit->position(), Vec2(c.digitX[place], kDigitY)) << "place " << place;
        EXPECT_EQ(digit->opacity(), 255);
    }
    EXPECT_TRUE(display.labelSprite->isVisible());
    EXPECT_EQ(display.labelSprite->position(), Vec2(c.wordX, kDigitY));
    EXPECT_EQ(display.labelSprite->anchorPoint(), Vec2(0, 0.5f));

    game.stepSeconds(0.2);
    for (int place = 0; place < 3; ++place) {
        if (c.shown[place]) {
            EXPECT_EQ(display.digitSprites[place]->scale() > 1.1f, c.pops[place]) << "place " << place;
        }
    }
    EXPECT_GT(display.labelSprite->scale(), 1.1f);

    game.stepSeconds(1.05 + play::kFrame);
    for (engine::Sprite* sprite :
         {display.digitSprites[0], display.digitSprites[1], display.digitSprites[2], display.labelSprite}) {
        EXPECT_EQ(sprite->opacity(), 0);
        EXPECT_FLOAT_EQ(sprite->scale(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComboShowTest,
    ::testing::Values(ShowCase{4, 5, {false, false, true}, {0, 0, 150}, 157, {false, false, true}},
                      ShowCase{12, 13, {false, true, true}, {0, 140, 150}, 157, {false, false, true}},
                      ShowCase{19, 20, {false, true, true}, {0, 140, 150}, 157, {false, true, true}},
                      ShowCase{99, 100, {true, true, true}, {140, 150, 160}, 167, {true, true, true}},
                      ShowCase{-1, 7, {false, false, true}, {0, 0, 150}, 157, {false, false, true}},
                      ShowCase{-1, 35, {false, true, true}, {0, 140, 150}, 157, {false, true, true}}));

struct EdgeCase {
    const char* name;
    bool combo; // the combo display, or the critical one
    int value;
    float px;        // the tapped wobblet's column
    float wordStart; // where the word must begin
};

class ComboEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// The word pops to 1.3 times its width, growing to the right: at the right column the whole display moves
// left just so far that the popped word ends at the edge of the 320-unit design area.
TEST_P(ComboEdgeTest, TheWholeWordStaysInsideTheDesignArea) {
    const EdgeCase& c = GetParam();
    play::PlayGame game(kGameModeClassic);
    WobbletCombo& display = c.combo ? *game.scene->comboDisplay : *game.scene->criticalDisplay;
    display.show(Vec2(c.px, 196), c.value);

    const engine::Sprite* word = display.labelSprite;
    EXPECT_NEAR(word->position().x, c.wordStart, 1e-3);
    EXPECT_NEAR(display.digitSprites[2]->position().x, c.wordStart - 7, 1e-3) << "the units keep their place";
    for (double t = 0; t < 0.3; t += play::kFrame) {
        EXPECT_LE(word->boundingBox().maxX(), 320.001f) << "at " << t << " s";
        game.harness.step();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComboEdgeTest,
    ::testing::Values(EdgeCase{"CriticalTwoDigitsRightColumn", false, 10, 265, 320 - 54 * 1.3f},
                      EdgeCase{"ComboThreeDigitsRightColumn", true, 120, 265, 320 - 50 * 1.3f},
                      EdgeCase{"ComboOneDigitRightColumn", true, 5, 265, 320 - 50 * 1.3f},
                      EdgeCase{"CriticalThreeDigitsMiddleColumnStays", false, 120, 160, 167}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComboTest, WordImageFollowsTheFlagAndSpritesLiveInTheBatch) {
    play::PlayGame game(kGameModeClassic);
    EXPECT_EQ(game.scene->comboDisplay->labelSprite->frameName(), "game_combo.png");
    EXPECT_EQ(game.scene->criticalDisplay->labelSprite->frameName(), "game_critical.png");
    for (WobbletCombo* display : {game.scene->comboDisplay.get(), game.scene->criticalDisplay.get()}) {
        EXPECT_EQ(display->batch, game.scene->comboBatch);
        EXPECT_EQ(display->labelSprite->parent(), game.scene->comboBatch);
        EXPECT_FALSE(display->labelSprite->isVisible());
        for (engine::Sprite* digit : display->digitSprites) {
            EXPECT_EQ(digit->parent(), game.scene->comboBatch);
            EXPECT_FALSE(digit->isVisible());
        }
    }
}

TEST(ComboTest, AShowThatCutsAPopShortLeavesNoDigitEnlarged) {
    play::PlayGame game(kGameModeClassic);
    WobbletCombo& display = *game.scene->comboDisplay;
    display.show(kAt, 10);
    game.stepSeconds(0.15);
    ASSERT_GT(display.digitSprites[1]->scale(), 1.1f) << "the tens digit pops";
    display.show(kAt, 11); // the tens digit holds
    game.stepSeconds(0.4);
    EXPECT_FLOAT_EQ(display.digitSprites[1]->scale(), 1.0f);
    EXPECT_FLOAT_EQ(display.labelSprite->scale(), 1.0f) << "its pop is over";
}

TEST(ComboTest, SecondShowRestartsTheFadeAndHiddenDigitsKeepTheirPlace) {
    play::PlayGame game(kGameModeClassic);
    WobbletCombo& display = *game.scene->comboDisplay;
    display.show(kAt, 100);
    game.stepSeconds(1.0);
    EXPECT_LT(display.labelSprite->opacity(), 255);

    display.show(kAt + Vec2(0, 50), 5);
    EXPECT_EQ(display.labelSprite->opacity(), 255);
    EXPECT_EQ(display.digitSprites[2]->opacity(), 255);
    // Hidden digits stay where the last show put them.
    EXPECT_EQ(display.digitSprites[0]->position(), Vec2(140, kDigitY));
    EXPECT_EQ(display.digitSprites[1]->position(), Vec2(150, kDigitY));

    game.stepSeconds(1.0);
    EXPECT_GT(display.labelSprite->opacity(), 0) << "the fade restarted from the second show";
    game.stepSeconds(0.25 + play::kFrame);
    EXPECT_EQ(display.labelSprite->opacity(), 0);
    EXPECT_EQ(display.digitSprites[2]->opacity(), 0);
}

} // namespace
