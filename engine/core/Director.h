#pragma once
// The Director runs the scenes and the frame loop. One frame, drawScene(dt):
//   1. the platform has already dispatched the input events that arrived since the last frame;
//   2. the Scheduler updates (actions, then per-frame updates, then timers);
//   3. a pending scene change (replace, push, pop) takes effect: the old scene's onExit and cleanup (a
//      pushed-over scene only gets onExit), then the new scene's onEnter;
//   4. if the raster scale changed since the last frame, the running scene's nodes hear of it;
//   5. the running scene is visited into the DrawList and the renderer, if any, presents it.
// Everything runs on one thread; only TextureCache::addImages hands picture decoding to worker threads,
// and it has joined them before it returns.
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class DrawList;
struct FrameViewport;
class GLView;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class Projection { TwoD, ThreeD };

class Director {
public:
    static Director& instance();

    void setOpenGLView(GLView* view);
    GLView* openGLView() const { return view_; }
    // The design size of the GLView (what screens lay out against).
    Size winSize() const;

    void runWithScene(Ptr<Scene> scene);
    void replaceScene(Ptr<Scene> scene);
    void pushScene(Ptr<Scene> scene);
    void popScene();
    Scene* runningScene() const;

    void setAnimationInterval(double seconds);
    double animationInterval() const { return animationInterval_; }
    void setContentScaleFactor(float factor);
    float contentScaleFactor() const { return contentScaleFactor_; }
    // Pixels per design unit for what the engine rasterises itself (label text): the content scale factor
    // times the window's scale, so that text stays sharp on large screens.
    float rasterScale() const;
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTest() const { return depthTest_; }
    void setProjection(Projection projection) { projection_ = projection; }
    Projection projection() const { return projection_; }

    // While stopped no frame runs; the first frame after starting again has dt 0.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    // Real-time loops call this with a monotonic clock in seconds: dt is the time since the previous
    // frame, 0 on the first frame after start or startAnimation, at most 0.1 s. Does nothing while stopped.
    void mainLoop(double nowSeconds);
    // One frame with the given dt (the headless loop passes exactly the animation interval).
    void drawScene(float dt);
    unsigned frameCount() const { return frameCount_; }

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actionManager_; }
    TouchDispatcher& touchDispatcher() { return *touchDispatcher_; }
    KeypadDispatcher& keypadDispatcher() { return *keypadDispatcher_; }

    // What the last frame drew.
    const DrawList& drawList() const { return *drawList_; }
    // Where a frame drawn now goes: the GLView's frame, its letterbox and the design size.
    FrameViewport frameViewport() const;
    // The backend that presents each frame (none headless without screenshots).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    // Ends the run: every scene gets onExit and cleanup, the scheduler, actions, dispatchers and the
    // resource caches are emptied and the GLView forgotten, so a new run (the next test) starts clean.
    void reset();

private:
    Director();
    ~Director();
    void applyPendingSceneChange();
    void noticeRasterScaleChange();
    void dropFromStack(Ptr<Scene> scene);

    GLView* view_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::unique_ptr<DrawList> drawList_;
    Renderer* renderer_ = nullptr;
    // Replace, push and pop change the stack at once; the scene that has entered (runningScene_) follows
    // its top at the next frame boundary.
    std::vector<Ptr<Scene>> sceneStack_;
    Ptr<Scene> runningScene_;
    double animationInterval_ = 1.0 / 60;
    float contentScaleFactor_ = 1;
    float lastRasterScale_ = 0; // of the last frame drawn
    bool depthTest_ = true;
    Projection projection_ = Projection::ThreeD;
    bool animating_ = true;
    bool resetClock_ = true;
    double lastTime_ = 0;
    unsigned frameCount_ = 0;
};

} // namespace engine
