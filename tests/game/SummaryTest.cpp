// The results summary laid over a finished game: the advertisement, the timed reveals, home and restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WobbletLanguage.h"
#include "WobbletMenu.h"
#include "WobbletScene.h"
#include "WobbletSummary.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "support/GameHarness.h"

namespace {

using wobblet::test::GameHarness;

const engine::Vec2 kCentre{160, 256};
// Comes to (70, 146), and the restart button below to (130, 145). Both serve as the expected
// layout and as the points to tap.
const engine::Vec2 kHome = kCentre + engine::Vec2(-90, -110);
const engine::Vec2 kRestart = kCentre + engine::Vec2(-30, -111);
constexpr double kFrame = 1.0 / 60;

class SummaryTest : public testing::Test {
protected:
    // A game of the mode with its summary added over it, as the end of a game does.
    WobbletSummary* showSummary(tagGameMode mode, int score, int seconds, int popped, int best = 0,
                                bool newBest = false) {
        // The step lets the replacement take effect before the scene is looked up. A test may call
        // this several times; each call starts with a new game.
        engine::Director::instance().replaceScene(WobbletScene::sceneWithGameMode(mode));
        game.step();
        scene = game.find<WobbletScene>();
        EXPECT_NE(scene, nullptr);
        // Stops the game's own per-frame update, so play does not go on beneath the summary while
        // the tests step through the reveals.
        scene->unscheduleUpdate();
        // Cleared after the game has started and before the summary is built, so sound counts
        // begin at zero for each summary.
        game.audio().clear();
        // The wrapper scene carries the summary as its child with tag 0. The Ptr holds it until
        // addChild has put it over the game. The cast gives null if that child is something else,
        // so callers assert on the result.
        engine::Ptr<engine::Scene> wrapper =
            WobbletSummary::scene(mode, score, seconds, popped, best, newBest);
        auto* summary = dynamic_cast<WobbletSummary*>(wrapper->getChildByTag(0));
        scene->addChild(wrapper, 999);
        return summary;
    }
    // Value labels have no name to search for, so they are known by their right-hand anchor and
    // their place at x 280, rowY above the centre. Null means the row has not been revealed yet.
    engine::LabelTTF* valueLabel(WobbletSummary* summary, float rowY) const {
        for (engine::Node* child : summary->children()) {
            auto* label = dynamic_cast<engine::LabelTTF*>(child);
            if (label && label->anchorPoint() == engine::Vec2(1, 0.5f) &&
                label->position() == kCentre + engine::Vec2(120, rowY)) {
                return label;
            }
        }
        return nullptr;
    }

    GameHarness game;
    WobbletScene* scene = nullptr;
};

TEST_F(SummaryTest, AsksForTheAdvertisementAndLaysOutItsRows) {
    // The three figures differ, so swapped arguments would be noticed.
    WobbletSummary* summary = showSummary(kGameModeTime, 12, 34, 5);
    ASSERT_NE(summary, nullptr);
    // Checked before any further step, so the request has to come from building the summary, and
    // exactly once.
    EXPECT_EQ(game.host().ads, std::vector<std::string>{"gamegift"}) << "on construction";
    EXPECT_EQ(summary->gameMode, kGameModeTime);
    EXPECT_EQ(summary->score, 12);
    EXPECT_EQ(summary->elapsedSeconds, 34);
    EXPECT_EQ(summary->poppedCount, 5);

    engine::Node* background = game.findByTexture("summary/summary_background.png");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->position(), kCentre);
    EXPECT_EQ(background->zOrder(), -99);
    EXPECT_EQ(game.findByTexture("summary/summary_home1.png")->position(), kHome);
    EXPECT_EQ(game.findByTexture("summary/summary_restart1.png")->position(), kRestart);

    const std::pair<const char*, float> titles[] = {
        {"summary.text.1", 75}, {"summary.text.2", 45}, {"summary.text.3", 15}};
    // Titles are found by their text in the current language, so an empty text is ruled out first.
    // They start at x 40, facing the values that end at x 280. The top row, the score, is orange
    // and the others are white.
    for (const auto& [key, rowY] : titles) {
        const std::string text = WobbletLanguage::sharedLanguage()->getText(key);
        ASSERT_FALSE(text.empty()) << key;
        auto* title = dynamic_cast<engine::LabelTTF*>(game.findByText(text));
        ASSERT_NE(title, nullptr) << key;
        EXPECT_EQ(title->parent(), summary);
        EXPECT_EQ(title->anchorPoint(), engine::Vec2(0, 0.5f));
        EXPECT_EQ(title->position(), kCentre + engine::Vec2(-120, rowY));
        EXPECT_EQ(title->fontSize(), 20);
        const engine::Color3 expected = rowY == 75 ? engine::Color3{255, 156, 0} : engine::kWhite;
        EXPECT_EQ(title->color(), expected) << key;
    }
}

TEST_F(SummaryTest, RevealsEachValueAtItsTimeWithOneSound) {
    struct Case {
        int score, seconds, popped;
        const char* scoreText;
        const char* secondsText;
        const char* poppedText;
    };
    // The second case shows that zeros are still written out, as "0" and "0s", rather than left
    // blank.
    for (const Case& c : {Case{1234, 59, 42, "1234", "59s", "42"}, Case{0, 0, 0, "0", "0s", "0"}}) {
        WobbletSummary* summary = showSummary(kGameModeClassic, c.score, c.seconds, c.popped);
        ASSERT_NE(summary, nullptr);
        // Reveal order is score, popped, seconds, while showSummary takes score, seconds, popped.
        const std::tuple<double, float, const char*> reveals[] = {
            {1.0, 75, c.scoreText}, {1.5, 45, c.poppedText}, {2.0, 15, c.secondsText}};
        double now = 0;
        std::size_t sounds = 0;
        for (const auto& [at, rowY, text] : reveals) {
            // Brackets the reveal within three frames. For the first row this stops at 1.0 s less
            // two frames, where nothing may show; three more frames end one past 1.0 s, where it
            // must. Storing that extra frame in now keeps the next wait from drifting.
            game.stepSeconds(at - now - 2 * kFrame);
            EXPECT_EQ(valueLabel(summary, rowY), nullptr) << text << " not before " << at;
            EXPECT_EQ(game.audioCount("playEffect", "sound/statistics.mp3"), sounds);
            game.step(3);
            now = at + kFrame;
            engine::LabelTTF* label = valueLabel(summary, rowY);
            ASSERT_NE(label, nullptr) << text;
            EXPECT_EQ(label->string(), text);
            EXPECT_EQ(label->fontSize(), 20);
            // The expected count rises by one with each row, so a missing or doubled sound fails
            // at the row that caused it.
            EXPECT_EQ(game.audioCount("playEffect", "sound/statistics.mp3"), ++sounds);
        }
        // Runs past 2.5 s, when the best appears. It is the default 0 here, yet its reveal still
        // adds the fourth sound.
        game.stepSeconds(2);
        EXPECT_EQ(game.audioCount("playEffect", "sound/statistics.mp3"), 4u) << "each once, and the best";
    }
}

// Under the three rows, half a second after the last of them: the mode's best, marked when it is new.
TEST_F(SummaryTest, RevealsTheBestLastAndMarksANewOne) {
    struct Case {
        bool newBest;
        const char* text;
        engine::Color3 colour;
    };
    for (const Case& c :
         {Case{false, "Best 347", engine::kWhite}, Case{true, "New best! 347", {255, 156, 0}}}) {
        SCOPED_TRACE(c.text);
        // The score of 200 is below the best of 347 in both cases, so it is the flag that selects
        // the "New best!" wording and not a comparison of the two numbers.
        WobbletSummary* summary = showSummary(kGameModeClassic, 200, 30, 40, 347, c.newBest);
        ASSERT_NE(summary, nullptr);
        game.stepSeconds(2.5 - 2 * kFrame);
        EXPECT_EQ(game.findByText(c.text), nullptr) << "not before 2.5 s";
        EXPECT_EQ(game.audioCount("playEffect", "sound/statistics.mp3"), 3u);
        game.step(3);
        auto* best = dynamic_cast<engine::LabelTTF*>(game.findByText(c.text));
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->parent(), summary);
        EXPECT_EQ(best->position(), kCentre + engine::Vec2(0, -30));
        EXPECT_EQ(best->anchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(best->fontSize(), 20);
        EXPECT_EQ(best->color(), c.colour);
        // One frame after its reveal a new best is still enlarged, while an ordinary one is at
        // normal size. A second later both must be back at exactly 1.
        EXPECT_EQ(best->scale() > 1.0f, c.newBest) << "a new best pops";
        EXPECT_EQ(game.audioCount("playEffect", "sound/statistics.mp3"), 4u);
        game.stepSeconds(1);
        EXPECT_FLOAT_EQ(best->scale(), 1.0f);
    }
}

TEST_F(SummaryTest, HomeBeforeTheRevealsLeavesAtOnceAndSilencesThem) {
    showSummary(kGameModeCrazy, 10, 20, 30);
    // Also short of 1.0 s, so none of the reveals has happened when home is tapped.
    game.stepSeconds(0.6); // past the slide-in
    game.tap(kHome);
    game.step();
    EXPECT_NE(game.find<WobbletMenu>(), nullptr);
    EXPECT_EQ(game.find<WobbletSummary>(), nullptr);
    // Guards the two indexed reads below. The log was cleared before the summary was built, so
    // these are the first calls since then: the music stops before the click sounds.
    ASSERT_GE(game.audio().calls().size(), 2u);
    EXPECT_EQ(game.audio().calls()[0].op, "stopBackgroundMusic");
    EXPECT_EQ(game.audio().calls()[1].name, "sound/click.mp3");
    EXPECT_EQ(game.audioCount("playEffect", "sound/click.mp3"), 1u);
    // Runs well past 2.5 s, the last reveal time. A reveal that outlived the summary would be
    // heard here.
    game.stepSeconds(3);
    EXPECT_EQ(game.audioCount("playEffect", "sound/statistics.mp3"), 0u);
}

TEST_F(SummaryTest, RestartStartsANewGameOfTheSameMode) {
    for (tagGameMode mode : {kGameModeClassic, kGameModeTime, kGameModeCrazy}) {
        showSummary(mode, 1, 2, 3);
        // Kept just to compare addresses with the new scene; it is not read through after the
        // restart.
        WobbletScene* old = scene;
        // At 1.2 s the score has been revealed and three reveals are still waiting, so the restart
        // cuts the sequence in the middle.
        game.stepSeconds(1.2);
        game.tap(kRestart);
        game.step();
        auto* fresh = game.find<WobbletScene>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, old);
        EXPECT_EQ(fresh->gameMode, mode);
        EXPECT_EQ(game.find<WobbletSummary>(), nullptr);
        // Counted after the restart rather than written as a number, so the check is simply that
        // the waiting reveals add nothing during the next two seconds.
        const std::size_t revealed = game.audioCount("playEffect", "sound/statistics.mp3");
        game.stepSeconds(2);
        EXPECT_EQ(game.audioCount("playEffect", "sound/statistics.mp3"), revealed) << "mode " << mode;
    }
}

} // namespace
