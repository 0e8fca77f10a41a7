#pragma once
// A number of up to three digits followed by a word image ("combo" or "critical"): shows a value, pops
// the digits that changed and fades out 1.25 s after the last show. Owned by the game scene, which keeps
// it for the whole game; the layer itself is never added to the tree, its sprites are children of the
// scene's batch, which keeps them alive. Near the right edge the whole display moves left just as far as
// the word needs to show whole. Callers pass values 0 to 999 and must not outlive the batch.
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
} // namespace engine

class WobbletCombo : public engine::Layer {
public:
    // isCombo picks the word image: "game_combo.png" when true, "game_critical.png" otherwise.
    WobbletCombo(engine::SpriteBatchNode* batch, bool isCombo);

    void show(engine::Vec2 p, int n);

    engine::SpriteBatchNode* batch = nullptr;
    int value = 0;
    engine::Sprite* digitSprites[3] = {}; // hundreds, tens, units
    engine::Sprite* labelSprite = nullptr;

private:
    // The point's x, moved left as far as the word, shown after three digits or fewer, needs to end
    // inside the design area.
    float keptInside(float x, bool threeDigits) const;
};
