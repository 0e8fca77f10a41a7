#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr double kDefaultAnimationInterval = 1.0 / 60;
constexpr double kLongestFrame = 0.1;

} // namespace

Director& Director::instance() {
    static Director director;
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()), drawList_(std::make_unique<DrawList>()) {
    scheduler_->setActionManager(actionManager_.get());
}

Director::~Director() = default;

void Director::setOpenGLView(GLView* view) {
    view_ = view;
}

Size Director::winSize() const {
    return (view_ ? *view_ : GLView::shared()).designResolutionSize();
}

void Director::runWithScene(Ptr<Scene> scene) {
    if (!sceneStack_.empty()) {
        assertLog("Director::runWithScene: a scene is already running; replacing it (use replaceScene)");
    }
    replaceScene(std::move(scene));
}

void Director::replaceScene(Ptr<Scene> scene) {
    if (!scene) {
        assertLog("Director::replaceScene: the scene is null");
        return;
    }
    if (sceneStack_.empty()) {
        sceneStack_.push_back(std::move(scene));
        return;
    }
    Ptr<Scene> replaced = std::move(sceneStack_.back());
    sceneStack_.back() = std::move(scene);
    dropFromStack(std::move(replaced));
}

void Director::pushScene(Ptr<Scene> scene) {
    if (!scene) {
        assertLog("Director::pushScene: the scene is null");
        return;
    }
    sceneStack_.push_back(std::move(scene));
}

void Director::popScene() {
    if (sceneStack_.size() < 2) {
        assertLog("Director::popScene: no scene under the running one; ignored");
        return;
    }
    Ptr<Scene> popped = std::move(sceneStack_.back());
    sceneStack_.pop_back();
    dropFromStack(std::move(popped));
}

// A scene that leaves the stack before it ever entered still holds paused timers and actions: free them.
// The running one is exited and cleaned at the frame boundary instead.
void Director::dropFromStack(Ptr<Scene> scene) {
    const bool stillStacked = std::find(sceneStack_.begin(), sceneStack_.end(), scene) != sceneStack_.end();
    if (scene != runningScene_ && !stillStacked) {
        scene->cleanup();
    }
}

Scene* Director::runningScene() const {
    return runningScene_;
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        assertLog("Director::setAnimationInterval: the interval must be positive; ignored");
        return;
    }
    animationInterval_ = seconds;
}

void Director::setContentScaleFactor(float factor) {
    if (!(factor > 0)) {
        assertLog("Director::setContentScaleFactor: the factor must be positive; ignored");
        return;
    }
    contentScaleFactor_ = factor;
}

float Director::rasterScale() const {
    const float scale = contentScaleFactor_ * (view_ ? *view_ : GLView::shared()).scaleX();
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
    resetClock_ = true;
}

void Director::mainLoop(double nowSeconds) {
    if (!animating_) {
        return;
    }
    double dt = resetClock_ ? 0 : std::clamp(nowSeconds - lastTime_, 0.0, kLongestFrame);
    resetClock_ = false;
    lastTime_ = nowSeconds;
    drawScene(static_cast<float>(dt));
}

void Director::drawScene(float dt) {
    ++frameCount_;
    scheduler_->update(dt);
    applyPendingSceneChange();
    noticeRasterScaleChange();
    drawList_->clear();
    drawList_->setViewport(frameViewport());
    if (runningScene_) {
        runningScene_->visit(*drawList_, Affine::identity());
    }
    if (renderer_) {
        renderer_->present(*drawList_);
    }
}

FrameViewport Director::frameViewport() const {
    const GLView& view = view_ ? *view_ : GLView::shared();
    return {view.frameSize(), view.viewport(), view.designResolutionSize()};
}

void Director::applyPendingSceneChange() {
    Ptr<Scene> next = sceneStack_.empty() ? nullptr : sceneStack_.back();
    if (next == runningScene_) {
        return;
    }
    Ptr<Scene> previous = std::exchange(runningScene_, next);
    if (previous) {
        const bool pushedOver =
            std::find(sceneStack_.begin(), sceneStack_.end(), previous) != sceneStack_.end();
        previous->onExit();
        if (!pushedOver) {
            previous->cleanup();
        }
    }
    if (next) {
        next->onEnter();
    }
}

// A resized window or a new content scale: what was rasterised for the old scale is made again.
void Director::noticeRasterScaleChange() {
    const float scale = rasterScale();
    if (scale == lastRasterScale_) {
        return;
    }
    lastRasterScale_ = scale;
    if (runningScene_) {
        runningScene_->onRasterScaleChanged();
    }
}

void Director::reset() {
    std::vector<Ptr<Scene>> scenes = std::move(sceneStack_);
    sceneStack_.clear();
    Ptr<Scene> running = std::move(runningScene_);
    runningScene_ = nullptr;
    if (running && std::find(scenes.begin(), scenes.end(), running) == scenes.end()) {
        scenes.push_back(running);
    }
    for (const Ptr<Scene>& scene : scenes) {
        if (scene->isRunning()) {
            scene->onExit();
        }
        scene->cleanup();
    }
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1);
    actionManager_->removeAllActions();
    touchDispatcher_->removeAllDelegates();
    keypadDispatcher_->removeAllDelegates();
    scenes.clear();
    running = nullptr;
    TextureCache::instance().removeAllTextures();
    SpriteFrameCache::instance().removeSpriteFrames();
    FontCache::instance().removeAllFonts();
    animationInterval_ = kDefaultAnimationInterval;
    contentScaleFactor_ = 1;
    lastRasterScale_ = 0;
    depthTest_ = true;
    projection_ = Projection::ThreeD;
    animating_ = true;
    resetClock_ = true;
    lastTime_ = 0;
    frameCount_ = 0;
    view_ = nullptr;
    GLView::shared().reset();
    renderer_ = nullptr;
    drawList_->clear();
}

} // namespace engine
