#pragma once
// The game as the benchmarks drive it: GameApp started on the headless platform with the repository's
// Resources/, a throw-away save directory, a seeded random source, no audio device and a silent log; and
// a cheap player that taps raised wobblets other than bombs after a reaction delay. One at a time; the
// destructor ends the run so that another can start in the same process.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "GameApp.h"
#include "WobbletHead.h"
#include "WobbletLanguage.h"
#include "WobbletScene.h"
#include "WobbletUser.h"
#include "desktop/SceneQuery.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"

namespace wobblet::bench {

inline std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wobblet-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary directory from " + pattern);
    }
    return pattern + "/";
}

class BenchGame {
public:
    explicit BenchGame(bool offscreen = false, engine::Size frame = {640, 1024}) : saveDir_(makeTempDir()) {
        engine::Director::instance().reset();
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setResourceRoot(WOBBLET_SOURCE_RESOURCES);
        engine::FileUtils::instance().setWritablePath(saveDir_);
        engine::setRandomSource(engine::seededRandomSource(7));
        // The game logs every round; a benchmark measures the game, not the terminal.
        engine::setLogSink([](std::string_view) {});
        platform_ = std::make_unique<engine::HeadlessPlatform>(frame);
        if (offscreen) {
            platform_->setRenderer(engine::SdlRenderer::createOffscreen(int(frame.width), int(frame.height)));
        }
        app_ = std::make_unique<GameApp>();
        if (platform_->start(*app_) != 0) {
            throw std::runtime_error("the game did not start");
        }
        platform_->stepFrames(1); // the menu enters the stage
    }

    ~BenchGame() {
        engine::Director::instance().reset();
        WobbletUser::purgeSharedUser();
        WobbletLanguage::purgeSharedLanguage();
        platform_.reset();
        app_.reset();
        engine::setLogSink({});
        engine::setRandomSource({});
        engine::FileUtils::instance().reset();
        std::error_code ignored;
        std::filesystem::remove_all(saveDir_, ignored);
    }

    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    engine::HeadlessPlatform& platform() { return *platform_; }

    // A new crazy-mode game straight from the menu, once its "ready" popup has gone.
    WobbletScene* startCrazy() {
        engine::Director::instance().replaceScene(WobbletScene::sceneWithGameMode(kGameModeCrazy));
        platform_->stepFrames(1);
        game_ = desktop::findNode<WobbletScene>(engine::Director::instance().runningScene());
        if (!game_) {
            throw std::runtime_error("no WobbletScene after starting a crazy game");
        }
        for (int i = 0; i < 600 && game_->popupShown; ++i) {
            platform_->stepFrames(1);
        }
        return game_;
    }

    WobbletScene* game() const { return game_; }

    // One frame of a busy game: the player acts, the frame runs; a lost game is followed by a new one.
    void playFrame() {
        if (game_->gameOver) {
            startCrazy();
            ++gamesStarted_;
        }
        beforeFrame();
        platform_->stepFrames(1);
    }

    unsigned gamesStarted() const { return gamesStarted_; }
    unsigned taps() const { return taps_; }

private:
    // Taps the wobblet that has been up longest once it has been up for a reaction delay of 12 to 29
    // frames (0.2 to 0.5 s); the finger lifts on the next frame.
    void beforeFrame() {
        if (held_) {
            platform_->touchUp(heldAt_, kTouchId);
            held_ = false;
        }
        ++frame_;
        int target = -1;
        for (int hole = 0; hole < 9; ++hole) {
            const WobbletHead* head = game_->headElement(hole % 3, hole / 3);
            const bool up = head && head->state == WobbletHead::kStateUp && head->isVisible();
            if (!up) {
                upSince_[hole] = 0;
                continue;
            }
            if (upSince_[hole] == 0) {
                upSince_[hole] = frame_;
            }
            const bool tappable =
                head->kind != WobbletHead::kKindBomb &&
                (!(game_->dummyTime > 0) || (head->kind == WobbletHead::kKindDummy && head->dummyHit));
            if (tappable && (target < 0 || upSince_[hole] < upSince_[target])) {
                target = hole;
            }
        }
        if (target < 0 || game_->paused || game_->popupShown || frame_ - upSince_[target] < reaction_) {
            return;
        }
        heldAt_ = desktop::worldCentre(*game_->headElement(target % 3, target / 3));
        platform_->touchDown(heldAt_, kTouchId);
        held_ = true;
        ++taps_;
        upSince_[target] = 0;
        reaction_ = 12 + (reaction_ * 7 + 5) % 18;
    }

    static constexpr std::intptr_t kTouchId = 2;
    std::string saveDir_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    std::unique_ptr<GameApp> app_;
    WobbletScene* game_ = nullptr;
    std::array<std::uint64_t, 9> upSince_{};
    std::uint64_t frame_ = 0;
    std::uint64_t reaction_ = 18;
    bool held_ = false;
    engine::Vec2 heldAt_;
    unsigned gamesStarted_ = 1;
    unsigned taps_ = 0;
};

} // namespace wobblet::bench
