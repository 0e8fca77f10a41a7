#pragma once
// The results panel of a finished game: score, popped count and seconds played, revealed one after another
// with a sound, then the mode's best score (marked when this game set it), and home and restart buttons.
// It asks the host for the "gamegift" advertisement when it is built and writes nothing to the profile.
// Owned by its wrapper scene, which the game scene adds to itself; callers must not run the wrapper as the
// director's scene.
#include "WobbletGameMode.h"
#include "WobbletRankLayer.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

class WobbletSummary : public WobbletRankLayer {
public:
    static engine::Ptr<engine::Scene> scene(tagGameMode gameMode, int score, int elapsedSeconds,
                                            int poppedCount, int bestScore, bool newBest);

    WobbletSummary(tagGameMode gameMode, int score, int elapsedSeconds, int poppedCount, int bestScore,
                   bool newBest);

    void doMenu();
    void doRestart();
    void setScore();
    void setPop();
    void setElapsedTime();
    void setBest();

    tagGameMode gameMode = kGameModeClassic;
    int score = 0;
    int elapsedSeconds = 0;
    int poppedCount = 0;
    int bestScore = 0;
    bool newBest = false;

private:
    void buildLayout();
    void revealValue(const char* format, int value, float rowY);
};
