// The tutorial pushed over the main menu: its pages, next and back.
#include <gtest/gtest.h>

#include <string>

#include "WobbletLanguage.h"
#include "WobbletMenu.h"
#include "WobbletTutorial.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "support/GameHarness.h"

namespace {

using wobblet::test::GameHarness;

const engine::Vec2 kCentre{160, 256};
// Comes to (100, 101) on the main menu. The next two are buttons on the tutorial itself, back at
// (50, 104) and next at (270, 104).
const engine::Vec2 kTutorialButton = kCentre + engine::Vec2(-60, -155);
const engine::Vec2 kBack = kCentre + engine::Vec2(-110, -152);
const engine::Vec2 kNext = kCentre + engine::Vec2(110, -152);

std::string pageText(int page, int line) {
    return WobbletLanguage::sharedLanguage()->getText("tutorial.text." + std::to_string(page) + "." +
                                                      std::to_string(line));
}

class TutorialTest : public testing::Test {
protected:
    void SetUp() override {
        game.step();
        menu = game.find<WobbletMenu>();
        ASSERT_NE(menu, nullptr);
        open();
    }
    // Sets tutorial anew each time, because going back removes the old one and leaves the earlier
    // pointer stale. The menu must be showing when this is called.
    void open() {
        game.tap(kTutorialButton);
        game.step();
        tutorial = game.find<WobbletTutorial>();
        ASSERT_NE(tutorial, nullptr);
    }
    // Checks the page number together with what is on view, so the counter cannot move without the
    // picture and texts following.
    void expectPage(int page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(tutorial->page, page);
        const std::string picture = "tutorial/tutorial_" + std::to_string(page) + ".png";
        EXPECT_EQ(tutorial->pageSprite->textureName(), picture);
        EXPECT_EQ(tutorial->pageSprite->position(), kCentre + engine::Vec2(0, 65));
        EXPECT_EQ(tutorial->pageSprite->zOrder(), -98);
        EXPECT_EQ(tutorial->pageSprite->parent(), tutorial);
        EXPECT_EQ(game.findByTexture(picture), tutorial->pageSprite) << "one page picture at a time";
        // Guards against two empty strings comparing equal. The second line is not held to this.
        ASSERT_FALSE(pageText(page, 1).empty());
        EXPECT_EQ(tutorial->textLine1->string(), pageText(page, 1));
        EXPECT_EQ(tutorial->textLine2->string(), pageText(page, 2));
        EXPECT_EQ(GameHarness::isShown(tutorial->nextButton), page < 7);
    }

    GameHarness game;
    WobbletMenu* menu = nullptr;
    WobbletTutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, StartsOnPageOneWithItsLayout) {
    expectPage(1);
    EXPECT_EQ(tutorial->tag(), 0);
    EXPECT_EQ(game.findByTexture("tutorial/tutorial_background.png")->position(), kCentre);
    // The same z as the page picture, so the z value alone does not put the picture in front.
    EXPECT_EQ(game.findByTexture("tutorial/tutorial_background.png")->zOrder(), -98);
    EXPECT_EQ(tutorial->buttonMenu->zOrder(), 99);
    EXPECT_EQ(game.findByTexture("tutorial/tutorial_back1.png")->position(), kBack);
    EXPECT_EQ(tutorial->nextButton->position(), kNext);
    EXPECT_EQ(tutorial->textLine1->position(), engine::Vec2(160, 196));
    EXPECT_EQ(tutorial->textLine2->position(), engine::Vec2(160, 166));
    EXPECT_EQ(tutorial->textLine1->fontSize(), 20);
    EXPECT_EQ(tutorial->textLine1->fontName(), "FrLt DFGirl.ttf");
}

TEST_F(TutorialTest, SixNextsReachTheLastPageWhereNextDoesNothing) {
    // Starts from page 1, so tapping for pages 2 to 7 makes six taps. The log is cleared before
    // each, so one click per tap is expected.
    for (int page = 2; page <= 7; ++page) {
        game.audio().clear();
        game.tap(kNext);
        expectPage(page);
        EXPECT_EQ(game.audioCount("playEffect", "sound/click.mp3"), 1u);
    }
    game.audio().clear();
    // Called directly to get past the hidden button: the method itself must stop at page 7,
    // silently. The tap then checks that the hidden button takes no touch.
    tutorial->doNext();
    game.tap(kNext); // hidden: nothing takes it
    expectPage(7);
    EXPECT_TRUE(game.audio().calls().empty());
}

TEST_F(TutorialTest, BackOnAnyPageReturnsToTheMenuAndReopeningStartsAgain) {
    // Leaves from the first, a middle and the last page: 1, 4 and 7.
    for (int nexts : {0, 3, 6}) {
        for (int i = 0; i < nexts; ++i) {
            game.tap(kNext);
        }
        game.audio().clear();
        game.tap(kBack);
        game.step();
        EXPECT_EQ(game.audioCount("playEffect", "sound/click.mp3"), 1u);
        EXPECT_EQ(game.find<WobbletTutorial>(), nullptr);
        // The same pointer as in SetUp, so the menu was kept beneath the tutorial and not built
        // again.
        EXPECT_EQ(game.find<WobbletMenu>(), menu) << "after " << nexts << " nexts";
        open();
        expectPage(1);
    }
}

} // namespace
