#pragma once
// A game scene started directly (not through the menu) with a harness around it, for the gameplay suites:
// the scene, its creatures, and helpers that hold the round director back and raise creatures on demand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "WobbletHead.h"
#include "WobbletScene.h"
#include "engine/core/Director.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Scene.h"
#include "support/GameHarness.h"

namespace play {

using wobblet::test::GameHarness;
using wobblet::test::HarnessOptions;

inline constexpr float kFrame = 1.0f / 60;

class PlayGame {
public:
    // The nine creatures are made with the looks in `looks` (draws taken modulo 7); default all look 1.
    explicit PlayGame(tagGameMode mode, std::vector<std::uint32_t> looks = std::vector<std::uint32_t>(9, 0),
                      HarnessOptions options = {})
        : harness(std::move(options)) {
        // Leave the menu first, so that its own random draws cannot take the scripted ones.
        engine::Director::instance().replaceScene(engine::Scene::create());
        harness.step();
        harness.scriptRandoms(std::move(looks));
        engine::Ptr<engine::Scene> wrapper = WobbletScene::sceneWithGameMode(mode);
        scene = static_cast<WobbletScene*>(wrapper->getChildByTag(0));
        engine::Director::instance().replaceScene(wrapper);
        harness.step();
    }

    // Steps until the ready popup has gone; the director starts the first round in that frame.
    void playUntilReady() {
        for (int frame = 0; frame < 200 && scene->popupShown; ++frame) {
            harness.step();
        }
        ASSERT_FALSE(scene->popupShown);
    }

    // Keeps the round director from raising anything, so a test raises the creatures it needs.
    void holdDirector() { scene->roundGap = 1e6f; }
    // Creatures that sink untapped cost nothing for as long as the test runs.
    void forgiveMisses() { scene->missGraceTime = 1e6f; }

    // Ready popup gone, director held: a quiet board.
    void startQuiet() {
        holdDirector();
        playUntilReady();
    }

    WobbletHead* head(int column, int row) const { return scene->headElement(column, row); }

    // Raises a creature with the spawn code, after scripting the draws its kind takes.
    WobbletHead* raise(int column, int row, float spawnCode, std::vector<std::uint32_t> draws = {}) {
        harness.scriptRandoms(std::move(draws));
        WobbletHead* creature = head(column, row);
        creature->goesUpDown(spawnCode);
        return creature;
    }

    // Raises a creature and steps until it stands fully up.
    WobbletHead* raiseFully(int column, int row, float spawnCode, std::vector<std::uint32_t> draws = {}) {
        WobbletHead* creature = raise(column, row, spawnCode, std::move(draws));
        const float top = creature->homePosition.y + WobbletHead::kRiseHeight;
        for (int frame = 0; frame < 200 && creature->position().y < top; ++frame) {
            harness.step();
        }
        return creature;
    }

    // Taps a creature where a player sees it, with the critical roll scripted (50: not critical).
    void tap(const WobbletHead* creature, std::uint32_t criticalRoll = 50) {
        harness.scriptRandoms({criticalRoll});
        harness.tapNode(creature);
    }

    // Steps whole frames until `seconds` have passed since the call.
    void stepSeconds(double seconds) { harness.stepSeconds(seconds); }

    // A time origin for stepTo: frames are counted from here.
    void mark() { markFrame_ = harness.platform().framesRun(); }
    double sinceMark() const { return (harness.platform().framesRun() - markFrame_) * double(kFrame); }
    // Steps whole frames until at least t seconds have passed since mark().
    void stepTo(double t) {
        while (sinceMark() + 1e-9 < t) {
            harness.step();
        }
    }

    GameHarness harness;
    WobbletScene* scene = nullptr;

private:
    unsigned markFrame_ = 0;
};

} // namespace play
