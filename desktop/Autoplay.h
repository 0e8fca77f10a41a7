#pragma once
// A built-in player: in the menu it starts a classic game, in a game it taps raised wobblets other than
// bombs, one at a time, each after a reaction delay of 0.2 to 0.5 s, and on the summary it logs the score
// and restarts. It reads only public state of the running scene and acts only through real touches.
// Its delays come from its own generator, so that it never takes a draw from the game's random source.
// The caller owns it and calls beforeFrame once before every frame that runs.
#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "desktop/InputTarget.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}
class WobbletScene;
class WobbletSummary;

namespace wobblet::desktop {

class Autoplay {
public:
    static constexpr double kMinReaction = 0.2;
    static constexpr double kMaxReaction = 0.5;
    // How long a player looks at a screen before pressing its button.
    static constexpr double kMenuWait = 1.0;
    static constexpr double kSummaryWait = 3.0; // the summary reveals its last value after 2 s

    explicit Autoplay(std::uint64_t seed);

    // dt: the length of the frame about to run, in seconds.
    void beforeFrame(InputTarget& input, double dt);

private:
    enum class Screen { Other, Menu, Game, Summary };

    void lookAt(Screen screen, const engine::Node* layer);
    void playGame(WobbletScene& game, InputTarget& input);
    void trackRaisedWobblets(const WobbletScene& game);
    bool isTarget(const WobbletScene& game, int hole) const;
    void chooseTarget(const WobbletScene& game);
    void pressButtonWhenReady(engine::Node* root, const char* picture, InputTarget& input);
    void reportScore(const WobbletSummary& summary) const;
    void tap(engine::Vec2 point, InputTarget& input);
    double reactionDelay();

    std::mt19937_64 generator_;
    double clock_ = 0;
    std::optional<engine::Vec2> heldTouch_; // released before the next frame
    Screen screen_ = Screen::Other;
    const engine::Node* screenLayer_ = nullptr;
    double screenSince_ = 0;
    bool buttonPressed_ = false;
    double buttonDelay_ = 0;
    // The game: since when each hole's wobblet is up (attention goes to the one up longest), and the
    // wobblet being reached for.
    std::array<std::optional<double>, 9> raisedSince_{};
    int target_ = -1;
    double tapAt_ = 0;
};

} // namespace wobblet::desktop
