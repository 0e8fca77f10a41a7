// The main menu through the running game: its layout, music, buttons, the options column, the tutorial
// and the blinking eyes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WobbletLanguage.h"
#include "WobbletMenu.h"
#include "WobbletOption.h"
#include "WobbletScene.h"
#include "WobbletTutorial.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "support/GameHarness.h"

namespace {

using wobblet::test::GameHarness;
using wobblet::test::HarnessOptions;

const engine::Vec2 kCentre{160, 256};
const engine::Vec2 kOptions = kCentre + engine::Vec2(-120, -155);
const engine::Vec2 kTutorial = kCentre + engine::Vec2(-60, -155);

// Runs the whole game for each test. The harness is built from the options before SetUp, and a
// failed assertion in SetUp keeps gtest from running the body, so tests may use menu unchecked.
class MenuTest : public testing::Test {
protected:
    explicit MenuTest(HarnessOptions options = {}) : game(std::move(options)) {}
    void SetUp() override {
        game.step();
        menu = game.find<WobbletMenu>();
        ASSERT_NE(menu, nullptr);
    }
    std::string text(const char* key) const { return WobbletLanguage::sharedLanguage()->getText(key); }

    GameHarness game;
    WobbletMenu* menu = nullptr;
};

TEST_F(MenuTest, LaysOutItsPicturesInOrder) {
    struct Element {
        const char* picture; // picture file, or frame when `frame` is set
        bool frame;
        engine::Vec2 offset; // from the centre
        int z;
        int tag;
    };
    // The title's place depends on its picture: with a height of 100 the offset would be 256 - 50
    // = 206, hence a y of 462.
    const float titleHeight = game.findByTexture("menu/menu_title.png")->contentSize().height;
    const Element layerChildren[] = {
        {"menu/menu_background.png", false, {0, 0}, -999, engine::kNodeTagInvalid},
        {"menu/menu_title.png", false, {0, 256 - titleHeight / 2}, 0, engine::kNodeTagInvalid},
        {"menu/menu_hammer.png", false, {-72, 133}, 0, engine::kNodeTagInvalid},
        {"menu/menu_pink_wobblet.png", false, {-60, 120}, 0, engine::kNodeTagInvalid},
        {"wobblet_1_eye_e1.png", true, {97, -50}, 0, 1},
        {"wobblet_3_eye_e1.png", true, {10, -50}, 0, 3},
        {"wobblet_5_l_e1.png", true, {-136, 114}, 0, engine::kNodeTagInvalid},
        {"wobblet_5_r_e1.png", true, {-116, 114}, 0, engine::kNodeTagInvalid},
        {"wobblet_5_eye.png", true, {-126, 123}, 0, engine::kNodeTagInvalid},
    };
    std::vector<engine::Node*> pictures;
    // The button menu and the labels have neither a texture nor a frame name of their own and drop
    // out here, so index i stands for the same picture in both lists.
    for (engine::Node* child : menu->children()) {
        if (!child->textureName().empty() || !child->frameName().empty()) {
            pictures.push_back(child);
        }
    }
    ASSERT_EQ(pictures.size(), std::size(layerChildren));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Element& e = layerChildren[i];
        SCOPED_TRACE(e.picture);
        EXPECT_EQ(e.frame ? pictures[i]->frameName() : pictures[i]->textureName(), e.picture);
        const engine::Vec2 place = pictures[i]->position();
        EXPECT_EQ(place.x, kCentre.x + e.offset.x);
        if (i == 1) { // the title bobs up to 5 units above its place
            EXPECT_GE(place.y, kCentre.y + e.offset.y);
            EXPECT_LE(place.y, kCentre.y + e.offset.y + 5);
        } else {
            EXPECT_EQ(place.y, kCentre.y + e.offset.y);
        }
        EXPECT_EQ(pictures[i]->zOrder(), e.z);
        EXPECT_EQ(pictures[i]->tag(), e.tag);
    }
    EXPECT_EQ(game.findByTexture("menu/menu_hammer.png")->anchorPoint(), engine::Vec2(0.75f, 0.1f));
    EXPECT_EQ(menu->parent(), game.scene());
    EXPECT_EQ(menu->tag(), 0);
    EXPECT_TRUE(game.logContains("item6 height 312.000000"));
}

TEST_F(MenuTest, GathersItsNineButtonsInOneMenuAddedLastWithTheirLabels) {
    // The last child at z-order 0; only the mode labels (z 1) draw above it.
    engine::Menu* buttons = nullptr;
    // Each child at z 0 overwrites the result before it, with null when it is not a Menu. After
    // the loop buttons is set only if the final child at z 0 is the menu.
    for (engine::Node* child : menu->children()) {
        if (child->zOrder() == 0) {
            buttons = dynamic_cast<engine::Menu*>(child);
        } else if (child->zOrder() > 0) {
            EXPECT_NE(dynamic_cast<engine::LabelTTF*>(child), nullptr);
        }
    }
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->position(), engine::Vec2(0, 0));
    struct Button {
        const char* normal;
        engine::Vec2 offset;
        const char* labelKey;
    };
    // Listed in the order of the menu's children; the last two share a picture and differ by place
    // and label. A null key marks a button without a text label.
    const Button expected[] = {
        {"common/common_option1.png", {-120, -155}, nullptr},
        {"common/common_tutorial1.png", {-60, -155}, nullptr},
        {"common/common_facebook1.png", {60, -155}, nullptr},
        {"common/common_weibo1.png", {120, -155}, nullptr},
        {"menu/menu_button1_1.png", {-105, 56}, "menu.classic.text"},
        {"menu/menu_button2_1.png", {0, 56}, "menu.time.text"},
        {"menu/menu_button3_1.png", {105, 56}, "menu.crazy.text"},
        {"menu/menu_button4_1.png", {-105, -70}, "menu.moregame.text"},
        {"menu/menu_button4_1.png", {0, -70}, "menu.rate.text"},
    };
    ASSERT_EQ(buttons->children().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Button& b = expected[i];
        engine::Node* item = buttons->children()[i];
        SCOPED_TRACE(b.normal);
        EXPECT_EQ(item->textureName(), b.normal);
        EXPECT_EQ(item->position(), kCentre + b.offset);
        if (!b.labelKey) {
            continue;
        }
        ASSERT_FALSE(text(b.labelKey).empty());
        auto* label = dynamic_cast<engine::LabelTTF*>(game.findByText(text(b.labelKey)));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->fontSize(), 20);
        EXPECT_EQ(label->fontName(), "FrLt DFGirl.ttf");
        // The buttons without a key have left by continue, so i runs from 4 to 6 here. Labels of
        // the other two are children of their buttons, and their position is relative to the
        // button, not to the layer.
        if (i < 7) { // mode labels: on the layer above the menu, at the button
            EXPECT_EQ(label->parent(), menu);
            EXPECT_EQ(label->zOrder(), 1);
            EXPECT_EQ(label->position(), item->position());
        } else {
            EXPECT_EQ(label->parent(), item);
            EXPECT_EQ(label->position(), engine::Vec2(56, 34.5f));
        }
    }
    EXPECT_EQ(menu->optionButton, buttons->children()[0]);
}

TEST_F(MenuTest, OpeningMusicLoopsWhileOnTheStageAndRestartsAfterTheTutorial) {
    ASSERT_EQ(game.audioCount("playBackgroundMusic", "sound/opening.mp3"), 1u);
    for (const auto& call : game.audio().calls()) {
        if (call.op == "playBackgroundMusic") {
            EXPECT_EQ(call.value, 1) << "looping";
        }
    }
    game.tap(kTutorial);
    game.step();
    auto* tutorial = game.find<WobbletTutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(game.audioCount("stopBackgroundMusic"), 1u);
    EXPECT_EQ(game.audioCount("playEffect", "sound/click.mp3"), 1u);

    game.tapNode(game.findByTexture("tutorial/tutorial_back1.png"));
    game.step();
    // The same object returns, so the second music start below comes from entering the stage again
    // and not from building another menu.
    EXPECT_EQ(game.find<WobbletMenu>(), menu) << "the same menu comes back";
    EXPECT_EQ(game.audioCount("playBackgroundMusic", "sound/opening.mp3"), 2u);
}

TEST_F(MenuTest, ModeButtonsStartAGameInTheirMode) {
    const std::pair<engine::Vec2, tagGameMode> cases[] = {
        {kCentre + engine::Vec2(-105, 56), kGameModeClassic},
        {kCentre + engine::Vec2(0, 56), kGameModeTime},
        {kCentre + engine::Vec2(105, 56), kGameModeCrazy}};
    for (const auto& [button, mode] : cases) {
        // The row before has left for a game, so each row needs a menu of its own. Clearing the
        // audio record after the step drops the music start of that menu and the calls of the
        // earlier row.
        engine::Director::instance().replaceScene(WobbletMenu::scene());
        game.step();
        game.audio().clear();
        game.tap(button);
        game.step();
        auto* scene = game.find<WobbletScene>();
        ASSERT_NE(scene, nullptr) << "mode " << mode;
        EXPECT_EQ(scene->gameMode, mode);
        EXPECT_EQ(game.find<WobbletMenu>(), nullptr);
        EXPECT_EQ(game.audioCount("playEffect", "sound/click.mp3"), 1u);
        EXPECT_EQ(game.audioCount("stopBackgroundMusic"), 1u);
    }
}

TEST_F(MenuTest, OutsideLinksReachTheHost) {
    const std::pair<engine::Vec2, const char*> cases[] = {
        {kCentre + engine::Vec2(60, -155), WobbletMenu::kFacebookUrl},
        {kCentre + engine::Vec2(120, -155), WobbletMenu::kWeiboUrl},
        {kCentre + engine::Vec2(-105, -70), WobbletMenu::kMoreGamesUrl},
        {kCentre + engine::Vec2(0, -70), WobbletMenu::kRateUsUrl},
    };
    // Grows with the taps and is compared whole each time, so a button that opened a second link
    // or a wrong one would show at once. The click count follows its length: three after the third
    // tap.
    std::vector<std::string> expected;
    for (const auto& [button, url] : cases) {
        game.tap(button);
        expected.push_back(url);
        EXPECT_EQ(game.host().urls, expected);
        EXPECT_EQ(game.audioCount("playEffect", "sound/click.mp3"), expected.size());
    }
    EXPECT_EQ(game.find<WobbletMenu>(), menu);
    for (const std::string& url : expected) {
        EXPECT_EQ(url.rfind("https://wobblet.example/", 0), 0u) << url;
    }
}

TEST_F(MenuTest, OptionsButtonOpensAndClosesAFreshColumnEachTime) {
    game.tap(kOptions);
    ASSERT_NE(menu->optionPanel, nullptr);
    EXPECT_EQ(menu->optionPanel->parent(), menu);
    EXPECT_EQ(menu->optionPanel->zOrder(), 999);
    auto* panel = game.find<WobbletOption>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->panelMode, 0);
    EXPECT_EQ(panel->ownerLayer, menu);

    // Mute with this panel; the next one is built anew and shows it.
    game.tapNode(panel->musicButton);
    ASSERT_EQ(game.findByTexture("option/option_music1m.png"), panel->musicButton);

    // Closing destroys the panel, so the pointer must not be used from here on.
    game.tap(kOptions);
    EXPECT_EQ(menu->optionPanel, nullptr);
    EXPECT_EQ(game.find<WobbletOption>(), nullptr);

    game.tap(kOptions);
    auto* fresh = game.find<WobbletOption>();
    ASSERT_NE(fresh, nullptr);
    // The old panel is gone, so the muted picture must come from the stored setting and not from
    // the button pressed before.
    EXPECT_EQ(fresh->musicButton->textureName(), "option/option_music1m.png");
    // Open, mute, close and open again make four clicks.
    EXPECT_EQ(game.audioCount("playEffect", "sound/click.mp3"), 4u);
}

TEST_F(MenuTest, ButtonsBelowTheOpenColumnStayActive) {
    game.tap(kOptions);
    ASSERT_NE(game.find<WobbletOption>(), nullptr);
    // The time button lies outside the column, so the tap reaches it although the panel's layer
    // has z 999.
    game.tap(kCentre + engine::Vec2(0, 56));
    game.step();
    auto* scene = game.find<WobbletScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->gameMode, kGameModeTime);
    EXPECT_EQ(game.find<WobbletOption>(), nullptr) << "the panel went with the menu";
}

TEST_F(MenuTest, IdleAnimationsKeepTheirTimes) {
    engine::Node* title = game.findByTexture("menu/menu_title.png");
    engine::Node* hammer = game.findByTexture("menu/menu_hammer.png");
    engine::Node* leftPart = game.findByFrame("wobblet_5_l_e1.png");
    engine::Node* rightPart = game.findByFrame("wobblet_5_r_e1.png");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(hammer, nullptr);
    ASSERT_NE(leftPart, nullptr);
    ASSERT_NE(rightPart, nullptr);
    // SetUp has already stepped one frame, so this is a hair off the true rest; the tolerance
    // below takes it up.
    const float titleRest = title->position().y;
    // Mid-segment times, so that a frame either way moves nothing far: the title bobs 5 up in 1 s and back
    // in 1 s; the hammer turns -20 degrees in 0.5 s, waits 0.4 s, turns back in 0.5 s, waits 0.4 s; the
    // wiggle shows frames 1 and 2 for 0.2 s each.
    struct Sample {
        double at;
        float titleRise, hammerRotation;
        int wiggleFrame;
    };
    // At 1.15 s the title is 0.15 s into its way down, 5 - 0.75 = 4.25. The hammer began to turn
    // back at 0.9 s and is halfway after 0.25 s, at -10. The wiggle repeats after 0.4 s, so 1.15 s
    // falls 0.35 s into a round, on frame 2. The hammer's round takes 1.8 s, so 3.3 s falls 1.5 s
    // into the second one, in the wait at 0.
    const Sample samples[] = {{0.1, 0.5f, -4, 1},    {0.3, 1.5f, -12, 2}, {0.7, 3.5f, -20, 2},
                              {1.15, 4.25f, -10, 2}, {1.7, 1.5f, 0, 1},   {2.05, 0.25f, -10, 1},
                              {2.5, 2.5f, -20, 1},   {3.3, 3.5f, 0, 1}};
    double now = 0;
    for (const Sample& s : samples) {
        game.stepSeconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(title->position().y - titleRest, s.titleRise, 0.2f);
        EXPECT_NEAR(hammer->rotation(), s.hammerRotation, 1.5f);
        const std::string frame = std::to_string(s.wiggleFrame);
        EXPECT_EQ(leftPart->frameName(), "wobblet_5_l_e" + frame + ".png");
        EXPECT_EQ(rightPart->frameName(), "wobblet_5_r_e" + frame + ".png");
    }
}

// The eyes blink after a wait of 0.5, 2.5 or 4.5 s with frames of 0.2, 0.7 or 1.2 s, from unsigned draws.
struct BlinkCase {
    std::uint32_t waitDraw, frameDraw;
    double wait, frameTime;
};

// Not built on MenuTest: the draws come from the parameter and must be queued before the harness
// starts, because the menu takes them while it is built.
class MenuBlinkTest : public testing::TestWithParam<BlinkCase> {};

TEST_P(MenuBlinkTest, BlinksAfterTheDrawnWaitWithTheDrawnFrameTime) {
    const BlinkCase& c = GetParam();
    HarnessOptions options;
    // Two draws for each eye, wait before frame time. Both eyes get the same pair and so blink
    // together.
    options.randoms = {c.waitDraw, c.frameDraw, c.waitDraw, c.frameDraw};
    GameHarness game(options);
    EXPECT_EQ(game.randomsLeft(), 0u);
    engine::Node* first = game.findByFrame("wobblet_1_eye_e1.png");
    engine::Node* second = game.findByFrame("wobblet_3_eye_e1.png");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // Frame 1 shows for one more frame time after the wait, then frame 2. For 0.5 and 0.2 that is
    // 0.7 s: still frame 1 at 0.65, frame 2 at 0.75, and frame 1 again at 0.95, since frame 2
    // ended at 0.9.
    const double secondFrameAt = c.wait + c.frameTime;
    game.stepSeconds(secondFrameAt - 0.05);
    EXPECT_EQ(first->frameName(), "wobblet_1_eye_e1.png");
    EXPECT_EQ(second->frameName(), "wobblet_3_eye_e1.png");
    game.stepSeconds(0.1);
    EXPECT_EQ(first->frameName(), "wobblet_1_eye_e2.png");
    EXPECT_EQ(second->frameName(), "wobblet_3_eye_e2.png");
    game.stepSeconds(c.frameTime);
    EXPECT_EQ(first->frameName(), "wobblet_1_eye_e1.png") << "the frame from before comes back";
    // The start took four draws; two more mean that at least one eye has drawn the times of its
    // next blink.
    EXPECT_GE(game.randomsDrawn(), 6u) << "the blink re-armed itself";
}

// A blink re-arms while its own last step runs: drawing the same times again must still blink again.
TEST(MenuBlinkRepeatTest, BlinksAgainAndAgainOnTheSameDraws) {
    constexpr int kCycles = 3;
    HarnessOptions options;
    options.randoms.assign(4 * kCycles, 0); // two eyes, two draws a blink: waits of 0.5 s, frames of 0.2 s
    GameHarness game(options);
    engine::Node* eyes[] = {game.findByFrame("wobblet_1_eye_e1.png"),
                            game.findByFrame("wobblet_3_eye_e1.png")};
    ASSERT_NE(eyes[0], nullptr);
    ASSERT_NE(eyes[1], nullptr);
    const char* const series[] = {"wobblet_1_eye_e", "wobblet_3_eye_e"};
    constexpr double kCycle = 0.5 + 2 * 0.2;

    double now = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        // 0.3 s lies in the wait, 0.8 s in the second frame, which lasts from 0.7 to 0.9 s.
        for (const auto& [at, frame] : {std::pair{0.3, "1"}, std::pair{0.8, "2"}}) {
            game.stepSeconds(cycle * kCycle + at - now);
            now = cycle * kCycle + at;
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(eyes[i]->frameName(), std::string(series[i]) + frame + ".png")
                    << "cycle " << cycle << " at " << at;
            }
        }
    }
    // Twelve draws were queued. Each round takes four, at the start, at 0.9 s and at 1.8 s; the
    // last sample at 2.6 s comes before the next four would be drawn at 2.7 s.
    EXPECT_EQ(game.randomsLeft(), 0u);
}

// The rows fit a draw taken modulo 3: 3 gives 0 and so a wait of 0.5 s, 5 gives 2 and so frames of
// 1.2 s. 4294967295 is divisible by 3 and 4294967294 leaves 2; read as signed numbers they would
// be -1 and -2 and would not match the last row.
INSTANTIATE_TEST_SUITE_P(Draws, MenuBlinkTest,
                         testing::Values(BlinkCase{0, 0, 0.5, 0.2}, BlinkCase{1, 1, 2.5, 0.7},
                                         BlinkCase{2, 2, 4.5, 1.2}, BlinkCase{3, 5, 0.5, 1.2},
                                         BlinkCase{4294967295u, 4294967294u, 0.5, 1.2}));

} // namespace
