#pragma once
// The options panel in two variants: 0, the column over the main menu (music, sound, support mail); 1, the
// pause panel over a game (music, sound, resume, restart and home after a confirmation). The switches
// change the volumes at once and save them in the profile. Owned by its wrapper scene, which the owner
// layer holds as a child at z 999; callers must keep ownerLayer alive while the panel is shown (it is the
// panel's parent's parent).
#include "WobbletRankLayer.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
class LabelTTF;
class Layer;
class Menu;
class MenuItemImage;
class Sprite;
} // namespace engine

class WobbletOption : public WobbletRankLayer {
public:
    static constexpr const char* kSupportMailUrl = "mailto:support@wobblet.example";

    static engine::Ptr<engine::Scene> scene(int panelMode, engine::Layer* ownerLayer);

    WobbletOption(int panelMode, engine::Layer* ownerLayer);

    void setupMenus0();
    void setupMenus1();

    void doMusicToggle();
    void doSoundToggle();
    void doSupport();
    void doBack();
    void doMenuConfirm();
    void doRestartConfirm();
    void doMenu();
    void doRestart();
    // Removes the panel's own confirmation; hides the base's quit confirmation's clearMenu.
    void clearMenu();

    int panelMode = 0;
    engine::Layer* ownerLayer = nullptr;
    engine::MenuItemImage* musicButton = nullptr;
    engine::MenuItemImage* soundButton = nullptr;
    engine::Sprite* panelConfirmBoard = nullptr;
    engine::Menu* panelConfirmMenu = nullptr;
    engine::LabelTTF* panelConfirmLabel = nullptr;

protected:
    // One board at a time: the quit board takes the place of the panel's confirmation.
    void quitBoardShown() override;

private:
    engine::Ptr<engine::MenuItemImage> makeMusicSwitch();
    engine::Ptr<engine::MenuItemImage> makeSoundSwitch();
    void showConfirm(void (WobbletOption::*yesHandler)());
    static void click();
};
