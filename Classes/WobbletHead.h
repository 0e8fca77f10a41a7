#pragma once
// One tappable creature on the game board: it rises out of its hole with a kind chosen from a spawn code,
// stands, sinks back, and resolves the taps it claims (score, hearts, special states, effects). The game
// scene creates nine, owns them as children and keeps them for the whole game. While on the stage it is a
// swallowing touch receiver at priority 0. Callers must only raise (goesUpDown) a hidden creature.
#include <string_view>

#include "WobbletGameMode.h"
#include "engine/base/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Sprite.h"

class WobbletScene;

class WobbletHead : public engine::Sprite, public engine::TargetedTouchDelegate {
public:
    // Values of `kind` besides the normal looks 1 to 7.
    static constexpr int kKindBomb = -1;
    static constexpr int kKindDummy = -2;
    static constexpr int kKindIce = -3;
    static constexpr int kKindMultiplier = -4;
    static constexpr int kKindGolden = -5;
    // Values of `state`.
    static constexpr int kStateHidden = 0;
    static constexpr int kStateUp = 1;
    static constexpr int kStateHit = 2;
    // Spawn codes besides the normal ones (0 or more).
    static constexpr float kSpawnBomb = -1;
    static constexpr float kSpawnSpecial = -999;
    // How far a creature rises out of its hole.
    static constexpr float kRiseHeight = 68;

    // Null when the look's frame is missing. The mode is not used.
    static engine::Ptr<WobbletHead> createHead(tagGameMode mode, WobbletScene* scene);
    // Whether the frame of at least one look is loaded, so that createHead can give a creature at all.
    static bool anyLookLoaded();
    static engine::Ptr<WobbletHead> createWithSpriteFrameName(std::string_view frameName);
    static engine::Ptr<WobbletHead> createWithSpriteFrame(engine::SpriteFrame* frame);

    ~WobbletHead() override;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    // Hidden in the hole, free.
    void ready();
    void goesUpDown(float spawnCode);
    // The end of a rise nobody tapped.
    void noHit();
    void dummyDown();
    void starEffect();
    // From home + (0, 68) back into the hole with a shake, then ready().
    void runHitSink();
    // Whether a touch on it would be claimed now: it is up, the game is in play and, while a dummy holds
    // the board, it is that dummy.
    bool takesTaps() const;

    int state = kStateHidden;
    WobbletScene* scene = nullptr; // the owner of the board; not owned
    int kind = 0;
    engine::Vec2 homePosition;
    bool dummyHit = false;

protected:
    WobbletHead() = default;

private:
    double roundFactor() const;
    // Sets `kind`; returns the special kind's two-frame animation format, null for a normal look.
    const char* chooseKind(float spawnCode);
    int drawSpecialKind() const;
    bool claims(engine::Touch* touch) const;
    void resolveKind();
    void explodeBomb();
    void flyGoldenStars();
    void hitDummy();
    void freezeOtherHeads();
    void zoomOnDummy();
    void showFrame(const char* frameName);
    void awardHit();
};
