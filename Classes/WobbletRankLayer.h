#pragma once
// The base of every screen layer (menu, options, summary, tutorial, the game scene): the device back key
// shows a quit confirmation on the layer itself; yes closes the application through the host, no removes
// the board. A running game goes on under the board. The board's nodes are children of the layer; the
// members only refer to them. Subclasses must not replace the back-key handling. A screen laid over
// another can cover it, taking the touches that land on its board so that none reaches the buttons hidden
// beneath (the quit board of the screen below among them).
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class LabelTTF;
class Menu;
class Sprite;
} // namespace engine

class WobbletRankLayer : public engine::Layer, public engine::TargetedTouchDelegate {
public:
    // Tag of a screen layer inside its wrapper scene.
    static constexpr int kScreenTag = 0;

    // The wrapper-scene convention of every screen's static scene(): a new scene holding the layer at
    // z-order 0 with the given tag (engine::kNodeTagInvalid adds it untagged, as the options panel is).
    static engine::Ptr<engine::Scene> wrapInScene(engine::Ptr<engine::Layer> layer, int tag = kScreenTag);

    ~WobbletRankLayer() override;

    void keyBackClicked() override;
    // Asks the host to close the application.
    void quitGame();
    // Removes the quit confirmation, if shown.
    void clearMenu();

    // While covering: claims (and swallows) a touch that lands on the covering board.
    bool touchBegan(engine::Touch* touch) override;

protected:
    WobbletRankLayer();

    // Takes every touch on `board`, a child of this layer, before anything registered earlier; this
    // screen's own button menus and the boards built on it later are still asked first. Call it before
    // the layer enters the stage.
    void coverScreenBeneath(engine::Node* board);
    void registerWithTouchDispatcher() override;

    engine::Sprite* confirmBoard = nullptr;
    engine::Menu* confirmMenu = nullptr;
    engine::LabelTTF* confirmLabel = nullptr;

private:
    // Registers the cover, then this layer's own button menus, again, so that they are asked before every
    // touch delegate registered so far, the cover after the menus.
    void reregisterOwnMenus();

    engine::Node* coverBoard = nullptr;
};
