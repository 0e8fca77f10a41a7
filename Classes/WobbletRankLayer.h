#pragma once
// The base of every screen layer (menu, options, summary, tutorial, the game scene): the device back key
// shows a quit confirmation on the layer itself; yes closes the application through the host, no removes
// the board. A running game goes on under the board. The board's nodes are children of the layer; the
// members only refer to them. Subclasses must not replace the back-key handling.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class LabelTTF;
class Menu;
class Sprite;
} // namespace engine

class WobbletRankLayer : public engine::Layer {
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

protected:
    WobbletRankLayer();

    engine::Sprite* confirmBoard = nullptr;
    engine::Menu* confirmMenu = nullptr;
    engine::LabelTTF* confirmLabel = nullptr;

private:
    // Registers this layer's own button menus again, after every touch delegate registered so far.
    void reregisterOwnMenus();
};
