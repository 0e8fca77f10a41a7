// The built-in players of the `wobblet` program, in-process on the game harness: the keyboard of the
// window and the autoplay. Both must act only through real touches on what the screen shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <optional>

#include "WobbletHead.h"
#include "WobbletMenu.h"
#include "WobbletScene.h"
#include "desktop/Autoplay.h"
#include "desktop/InputTarget.h"
#include "desktop/KeyboardPlay.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "support/GameHarness.h"

namespace wobblet::test {
namespace {

using desktop::InputTarget;
using engine::TouchPhase;

constexpr engine::Vec2 kClassicButton{55, 312};
constexpr double kFrame = 1.0 / 60;

// Forwards to the harness's platform and remembers every touch.
class RecordingInput : public InputTarget {
public:
    explicit RecordingInput(GameHarness& harness) : harness_(harness) {}

    void touch(TouchPhase phase, engine::Vec2 point, std::intptr_t id) override {
        touches.push_back({phase, point});
        engine::HeadlessPlatform& platform = harness_.platform();
        switch (phase) {
        case TouchPhase::Began:
            platform.touchDown(point, id);
            break;
        case TouchPhase::Moved:
            platform.touchMove(point, id);
            break;
        case TouchPhase::Ended:
            platform.touchUp(point, id);
            break;
        case TouchPhase::Cancelled:
            platform.touchCancel(point, id);
            break;
        }
    }
    void back() override { harness_.pressBack(); }
    void background() override { harness_.enterBackground(); }
    void foreground() override { harness_.enterForeground(); }
    void quit() override { ++quits; }

    struct Touch {
        TouchPhase phase;
        engine::Vec2 point;
    };
    std::vector<Touch> touches;
    int quits = 0;

private:
    GameHarness& harness_;
};

SDL_Event keyDown(SDL_Scancode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = key;
    return event;
}

// A fresh classic game, its ready popup gone, with at least one wobblet up.
class PlayersTest : public ::testing::Test {
protected:
    PlayersTest() : harness(seeded(11)), input(harness) {}
    static HarnessOptions seeded(std::uint64_t seed) {
        HarnessOptions options;
        options.seed = seed;
        return options;
    }

    WobbletScene* startClassicGame() {
        harness.step(); // the menu comes on the stage
        harness.tap(kClassicButton);
        harness.step(2);
        return harness.find<WobbletScene>();
    }
    WobbletHead* firstRaised(WobbletScene& game) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                WobbletHead* head = game.headElement(column, row);
                if (head && head->state == WobbletHead::kStateUp && head->isVisible()) {
                    raisedColumn = column;
                    raisedRow = row;
                    return head;
                }
            }
        }
        return nullptr;
    }

    GameHarness harness;
    RecordingInput input;
    int raisedColumn = -1, raisedRow = -1;
};

TEST_F(PlayersTest, KeyPositionsFormTheBoardFromBottomLeftToTopRight) {
    struct Case {
        SDL_Scancode key;
        std::optional<std::pair<int, int>> hole;
    };
    const Case cases[] = {
        {SDL_SCANCODE_KP_1, std::pair(0, 0)}, {SDL_SCANCODE_KP_3, std::pair(2, 0)},
        {SDL_SCANCODE_KP_7, std::pair(0, 2)}, {SDL_SCANCODE_KP_9, std::pair(2, 2)},
        {SDL_SCANCODE_Z, std::pair(0, 0)},    {SDL_SCANCODE_D, std::pair(2, 1)},
        {SDL_SCANCODE_Q, std::pair(0, 2)},    {SDL_SCANCODE_E, std::pair(2, 2)},
        {SDL_SCANCODE_ESCAPE, std::nullopt},  {SDL_SCANCODE_KP_0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop::KeyboardPlay::holeForScancode(c.key), c.hole) << SDL_GetScancodeName(c.key);
    }
}

TEST_F(PlayersTest, KeysTapTheRaisedWobbletOfTheirHoleAndNothingElse) {
    WobbletScene* game = startClassicGame();
    ASSERT_NE(game, nullptr);
    desktop::KeyboardPlay keyboard(input, [] {});
    WobbletHead* head = nullptr;
    for (int frame = 0; frame < 600 && !head; ++frame) {
        harness.step();
        head = firstRaised(*game);
    }
    ASSERT_NE(head, nullptr) << "no wobblet rose in 10 s";

    // A hole with nothing up: no touch at all.
    const int emptyHole = [&] {
        for (int hole = 0; hole < 9; ++hole) {
            WobbletHead* other = game->headElement(hole % 3, hole / 3);
            if (other && other->state == WobbletHead::kStateHidden) {
                return hole;
            }
        }
        return -1;
    }();
    ASSERT_GE(emptyHole, 0);
    EXPECT_TRUE(keyboard.handle(keyDown(SDL_Scancode(SDL_SCANCODE_KP_1 + emptyHole))));
    EXPECT_TRUE(input.touches.empty());

    const int scoreBefore = game->score;
    EXPECT_TRUE(keyboard.handle(keyDown(SDL_Scancode(SDL_SCANCODE_KP_1 + raisedRow * 3 + raisedColumn))));
    EXPECT_EQ(head->state, WobbletHead::kStateHit) << "the touch went through the dispatcher to the wobblet";
    for (int frame = 0; frame < 3; ++frame) {
        keyboard.beforeFrame();
        harness.step();
    }
    ASSERT_EQ(input.touches.size(), 2u);
    EXPECT_EQ(input.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches[1].phase, TouchPhase::Ended);
    if (head->kind != WobbletHead::kKindBomb) {
        EXPECT_GT(game->score, scoreBefore);
    }
    EXPECT_FALSE(keyboard.handle(keyDown(SDL_SCANCODE_ESCAPE))) << "the back key belongs to the platform";
}

// With a wobblet up in its hole, each of these leaves its key nothing a finger could hit: the key sends no
// touch, so none lands on a button of the board over it.
struct KeyBlockCase {
    const char* name;
    void (*arrange)(GameHarness&, WobbletScene&);
};

class PlayersKeyBlockTest : public PlayersTest, public ::testing::WithParamInterface<KeyBlockCase> {};

TEST_P(PlayersKeyBlockTest, AHoleKeyDoesNothing) {
    WobbletScene* game = startClassicGame();
    ASSERT_NE(game, nullptr);
    desktop::KeyboardPlay keyboard(input, [] {});
    WobbletHead* head = nullptr;
    for (int frame = 0; frame < 600 && !head; ++frame) {
        harness.step();
        head = firstRaised(*game);
    }
    ASSERT_NE(head, nullptr) << "no wobblet rose in 10 s";
    GetParam().arrange(harness, *game);
    ASSERT_EQ(head->state, WobbletHead::kStateUp);
    ASSERT_TRUE(GameHarness::isShown(head));

    EXPECT_TRUE(keyboard.handle(keyDown(SDL_Scancode(SDL_SCANCODE_KP_1 + raisedRow * 3 + raisedColumn))));
    for (int frame = 0; frame < 3; ++frame) {
        keyboard.beforeFrame();
        harness.step();
    }
    EXPECT_TRUE(input.touches.empty());
    EXPECT_EQ(head->state, WobbletHead::kStateUp);
    EXPECT_EQ(harness.find<WobbletScene>(), game) << "the game was left";
    EXPECT_EQ(harness.host().finishCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayersKeyBlockTest,
    ::testing::Values(KeyBlockCase{"Ending",
                                   [](GameHarness& harness, WobbletScene& game) {
                                       game.heartFull[0] = game.heartFull[1] = game.heartFull[2] = false;
                                       harness.step();
                                   }},
                      KeyBlockCase{"Over", // the summary's home button lies where the key would touch
                                   [](GameHarness& harness, WobbletScene& game) {
                                       game.showStatistics();
                                       harness.step(20);
                                   }},
                      KeyBlockCase{"Paused", [](GameHarness&, WobbletScene& game) { game.doMenu(); }},
                      KeyBlockCase{"QuitBoard",
                                   [](GameHarness& harness, WobbletScene&) {
                                       harness.pressBack();
                                       harness.step();
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayersTest, PauseKeyPressesThePauseButtonOfAGame) {
    WobbletScene* game = startClassicGame();
    ASSERT_NE(game, nullptr);
    desktop::KeyboardPlay keyboard(input, [] {});
    EXPECT_TRUE(keyboard.handle(keyDown(SDL_SCANCODE_P)));
    for (int frame = 0; frame < 3; ++frame) {
        keyboard.beforeFrame();
        harness.step();
    }
    EXPECT_TRUE(game->paused);
    ASSERT_FALSE(input.touches.empty());
    EXPECT_NEAR(input.touches[0].point.x, 30, 1);
    EXPECT_NEAR(input.touches[0].point.y, 85, 1);
}

TEST_F(PlayersTest, AutoplayStartsAClassicGameAndTapsOnlyRaisedWobbletsThatAreNotBombs) {
    desktop::Autoplay autoplay(5);
    std::array<std::optional<double>, 9> raisedAt{};
    std::array<engine::Rect, 9> boxes{};
    double clock = 0;
    int taps = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        clock += kFrame;
        WobbletScene* game = harness.find<WobbletScene>();
        for (int hole = 0; game && hole < 9; ++hole) {
            const WobbletHead* head = game->headElement(hole % 3, hole / 3);
            const bool up = head && head->state == WobbletHead::kStateUp;
            raisedAt[hole] = up ? raisedAt[hole].value_or(clock) : std::optional<double>();
            if (up) {
                // Where it shows before the autoplay looks: a tap moves a wobblet to its hit place.
                boxes[hole] = head->boundingBox();
            }
        }
        const std::size_t before = input.touches.size();
        autoplay.beforeFrame(input, kFrame);
        if (game && input.touches.size() > before && input.touches.back().phase == TouchPhase::Began) {
            const engine::Vec2 point = input.touches.back().point;
            // The touch went through at once: the wobblet it hit has left the up state.
            bool onARaisedWobblet = false;
            for (int hole = 0; hole < 9; ++hole) {
                const WobbletHead* head = game->headElement(hole % 3, hole / 3);
                if (raisedAt[hole] && boxes[hole].containsPoint(head->parent()->convertToNodeSpace(point))) {
                    onARaisedWobblet = true;
                    EXPECT_NE(head->kind, WobbletHead::kKindBomb) << "frame " << frame;
                    EXPECT_GE(clock - *raisedAt[hole], desktop::Autoplay::kMinReaction - kFrame)
                        << "frame " << frame;
                }
            }
            EXPECT_TRUE(onARaisedWobblet)
                << "a tap at (" << point.x << ", " << point.y << ") in frame " << frame;
            ++taps;
        }
        harness.step();
    }
    WobbletScene* game = harness.find<WobbletScene>();
    ASSERT_NE(game, nullptr) << "the autoplay never started a game from the menu";
    EXPECT_GE(taps, 10);
    EXPECT_GT(game->score, 0);
}

} // namespace
} // namespace wobblet::test
