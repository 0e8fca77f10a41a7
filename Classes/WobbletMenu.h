#pragma once
// The main menu: title, idle animations, the three mode buttons, the outside links, the options column and
// the tutorial. Owned by its wrapper scene (scene()); the opening music loops while it is on the stage.
// Callers must reach it only through scene(); optionPanel belongs to the menu's own toggle.
#include <vector>

#include "WobbletRankLayer.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
} // namespace engine

class WobbletMenu : public WobbletRankLayer {
public:
    // Outside links: settings of the game, not built from anything it shows.
    static constexpr const char* kFacebookUrl = "https://wobblet.example/facebook";
    static constexpr const char* kWeiboUrl = "https://wobblet.example/weibo";
    static constexpr const char* kMoreGamesUrl = "https://wobblet.example/more-games";
    static constexpr const char* kRateUsUrl = "https://wobblet.example/rate";

    static engine::Ptr<engine::Scene> scene();

    WobbletMenu();
    ~WobbletMenu() override;

    void onEnter() override;
    void onExit() override;

    void doOption();
    void doTutorial();
    void doFacebook();
    void doWeibo();
    void doClassicMode();
    void doTimeMode();
    void doCrazyMode();
    void doMoreGame();
    void doRateUs();
    // One blink of an eye sprite whose tag names its frame series; re-arms itself.
    void blink_eye(engine::Node* node);

    engine::Node* optionPanel = nullptr;
    engine::MenuItemImage* optionButton = nullptr;

private:
    // Every blink one eye can draw, built at its first blink (defined with the menu's code).
    struct EyeBlinks;
    EyeBlinks& blinksOf(engine::Node* eye);

    void addBackgroundAndTitle(engine::Vec2 centre);
    void addMascots(engine::Vec2 centre);
    // The labels go on the layer now; the returned menu is added last, above them all.
    engine::Ptr<engine::Menu> buildButtons(engine::Vec2 centre);
    void startGame(int mode);
    static void openLink(const char* url);

    std::vector<EyeBlinks> eyeBlinks;
};
