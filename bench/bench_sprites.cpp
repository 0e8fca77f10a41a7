// How many moving textured sprites fit in a 16.7 ms frame of CPU, offscreen at 640 x 1024, in one run:
// ours through the SDL software renderer beside raw SDL, and ours through the GLES 2 renderer on an
// offscreen EGL context beside the GLES 2 floor (a minimal hand-written batcher, Gles2Floor.h). Ours are
// engine::Sprite nodes moved by MoveBy inside RepeatForever, a whole Director frame each time (actions,
// visit, present); raw SDL and the floor draw the same picture at the same places, moved by plain
// arithmetic, with SDL_RenderCopyF or one draw call. Every side draws the same 40 x 40 picture unscaled,
// with exact texels. A GLES 2 frame is timed until glFinish returns; llvmpipe draws on the calling thread
// (Llvmpipe.h), and the times are the whole process's CPU. The largest N is found by doubling and then
// bisecting, on the fast-quarter CPU time of 16 frames; the searches take their steps in turn, five rounds
// over, and the medians are reported: each side's count, ours against raw SDL and against the floor, and
// GLES 2 against SDL.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#ifdef WOBBLET_BENCH_GLES2
#include "Gles2Floor.h"
#include "Llvmpipe.h"
#include "engine/render/egl/EglOffscreenRenderer.h"
#endif

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1024;
constexpr double kBudget = 1.0 / 60;
constexpr const char* kPicture = "image/game/classic_pause1.png";
constexpr int kWarmFrames = 3;
constexpr int kTimedFrames = 16;
constexpr int kRounds = 5;

// Every thread of the process: llvmpipe's too, should LP_NUM_THREADS give it some.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Where sprite i starts and how far it travels each second, the same for every side.
struct Path {
    float x, y, dx, dy;
};

Path pathOf(int i) {
    std::uint32_t h = std::uint32_t(i) * 2654435761u;
    auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return float(h % 10000) / 10000.0f;
    };
    return {next() * kWidth, next() * kHeight, (next() - 0.5f) * 200, (next() - 0.5f) * 200};
}

// The paths of a count of sprites and how far along them they are, for the sides that move sprites by
// arithmetic: there and back in two seconds, as the two MoveBy do.
class ArithmeticSprites {
public:
    void setCount(int count) {
        paths_.clear();
        for (int i = 0; i < count; ++i) {
            paths_.push_back(pathOf(i));
        }
    }
    const std::vector<Path>& paths() const { return paths_; }
    // Advances one frame; returns how far along (0 to 1) the sprites are.
    float step() {
        time_ += kBudget;
        const double phase = std::fmod(time_, 2.0);
        return float(phase < 1 ? phase : 2 - phase);
    }

private:
    std::vector<Path> paths_;
    double time_ = 0;
};

class Side {
public:
    virtual ~Side() = default;
    virtual const char* name() const = 0;
    virtual void setCount(int count) = 0;
    virtual void frame() = 0;
};

// The search for one side's largest count within the budget (within 1 %): doubling, then bisecting.
class CountSearch {
public:
    explicit CountSearch(Side& side) : side_(side) {}

    Side& side() const { return side_; }
    bool done() const { return !growing_ && high_ - low_ <= std::max(1, low_ / 100); }
    int probe() const { return growing_ ? high_ : low_ + (high_ - low_) / 2; }
    int largest() const { return low_; }

    void record(bool fits) {
        const int tried = probe();
        if (growing_ && fits) {
            low_ = high_;
            high_ *= 2;
        } else if (growing_) {
            growing_ = false;
        } else {
            (fits ? low_ : high_) = tried;
        }
    }

private:
    Side& side_;
    int low_ = 0, high_ = 256;
    bool growing_ = true;
};

// The fastest quarter's bound: other load on the machine only ever adds time.
double fastQuarter(std::array<double, kTimedFrames> times) {
    std::nth_element(times.begin(), times.begin() + kTimedFrames / 4, times.end());
    return times[kTimedFrames / 4];
}

// Runs the searches to the end, one step of each in turn, so that a burst of load elsewhere on the
// machine falls on all alike. A side's frames run back to back after a warm-up, as in a game: frames
// interleaved with another side's would each start with a cold cache.
void searchTogether(std::vector<CountSearch>& searches) {
    const auto allDone = [&searches] {
        return std::all_of(searches.begin(), searches.end(), [](const CountSearch& s) { return s.done(); });
    };
    for (std::size_t step = 0; !allDone(); ++step) {
        for (std::size_t i = 0; i < searches.size(); ++i) {
            CountSearch& search = searches[(step + i) % searches.size()]; // who goes first rotates
            if (search.done()) {
                continue;
            }
            Side& side = search.side();
            side.setCount(search.probe());
            for (int frame = 0; frame < kWarmFrames; ++frame) {
                side.frame();
            }
            std::array<double, kTimedFrames> times{};
            for (double& time : times) {
                const double start = cpuSeconds();
                side.frame();
                time = cpuSeconds() - start;
            }
            search.record(fastQuarter(times) <= kBudget);
        }
    }
}

// The one running scene of our sprites, shared by our sides: each sets the count it needs.
class SpriteStage {
public:
    SpriteStage() {
        engine::Director& director = engine::Director::instance();
        engine::GLView::shared().setFrameSize(kWidth, kHeight);
        engine::GLView::shared().setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::ShowAll);
        director.setOpenGLView(&engine::GLView::shared());
        texture_ = engine::TextureCache::instance().addImage(kPicture);
        scene_ = engine::Scene::create();
        director.runWithScene(scene_);
        director.drawScene(0);
    }
    ~SpriteStage() { engine::Director::instance().reset(); }

    void setCount(int count) {
        while (int(scene_->children().size()) > count) {
            scene_->removeChild(scene_->children().back());
        }
        for (int i = int(scene_->children().size()); i < count; ++i) {
            const Path path = pathOf(i);
            engine::Ptr<engine::Sprite> sprite = engine::Sprite::createWithTexture(texture_);
            sprite->setPosition(path.x, path.y);
            const engine::Vec2 there(path.dx, path.dy);
            sprite->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::MoveBy::create(1, there),
                                          engine::MoveBy::create(1, engine::Vec2(-there.x, -there.y))})));
            scene_->addChild(sprite);
        }
    }

    engine::Texture2D* texture() const { return texture_; }

private:
    engine::Texture2D* texture_ = nullptr;
    engine::Ptr<engine::Scene> scene_;
};

// Whole Director frames of the stage, presented by one of our renderers.
class OursSide : public Side {
public:
    // finish: waits until the renderer's frame is drawn (a GL driver draws after its calls return).
    OursSide(const char* name, SpriteStage& stage, std::unique_ptr<engine::Renderer> renderer,
             void (*finish)() = nullptr)
        : name_(name), stage_(stage), renderer_(std::move(renderer)), finish_(finish) {}

    const char* name() const override { return name_; }
    void setCount(int count) override { stage_.setCount(count); }
    void frame() override {
        engine::Director& director = engine::Director::instance();
        director.setRenderer(renderer_.get());
        director.drawScene(float(kBudget));
        if (finish_) {
            finish_();
        }
    }

private:
    const char* name_;
    SpriteStage& stage_;
    std::unique_ptr<engine::Renderer> renderer_;
    void (*finish_)();
};

class RawSide : public Side {
public:
    explicit RawSide(const engine::Texture2D& picture) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     picture.pixelsWide(), picture.pixelsHigh());
        SDL_UpdateTexture(texture_, nullptr, picture.pixels().data(), picture.pixelsWide() * 4);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        width_ = float(picture.pixelsWide());
        height_ = float(picture.pixelsHigh());
    }
    ~RawSide() override {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    const char* name() const override { return "raw SDL"; }
    void setCount(int count) override { sprites_.setCount(count); }

    void frame() override {
        const float along = sprites_.step();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Path& path : sprites_.paths()) {
            const float x = path.x + path.dx * along, y = path.y + path.dy * along;
            // Centred on the point, y up as in the scene.
            const SDL_FRect target{x - width_ / 2, float(kHeight) - y - height_ / 2, width_, height_};
            SDL_RenderCopyF(renderer_, texture_, nullptr, &target);
        }
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    ArithmeticSprites sprites_;
    float width_ = 0, height_ = 0;
};

#ifdef WOBBLET_BENCH_GLES2
class FloorSide : public Side {
public:
    explicit FloorSide(const engine::Texture2D& picture)
        : floor_(kWidth, kHeight), texture_(floor_.upload(picture)), width_(float(picture.pixelsWide())),
          height_(float(picture.pixelsHigh())) {}

    const char* name() const override { return "GLES 2 floor"; }
    void setCount(int count) override { sprites_.setCount(count); }

    void frame() override {
        const float along = sprites_.step();
        floor_.beginFrame();
        for (const Path& path : sprites_.paths()) {
            const float x = path.x + path.dx * along, y = path.y + path.dy * along;
            const float left = x - width_ / 2, right = x + width_ / 2;
            const float top = float(kHeight) - y - height_ / 2, bottom = top + height_;
            floor_.add(texture_, {{{left, bottom, 0, 1, 255, 255, 255, 255},
                                   {right, bottom, 1, 1, 255, 255, 255, 255},
                                   {right, top, 1, 0, 255, 255, 255, 255},
                                   {left, top, 0, 0, 255, 255, 255, 255}}});
        }
        floor_.drawFrame();
    }

private:
    wobblet::bench::Gles2Floor floor_;
    GLuint texture_;
    ArithmeticSprites sprites_;
    float width_, height_;
};

void finishGl() {
    glFinish();
}
#endif

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The ratio of two sides' counts in each round, their median, and whether it meets the target (none when
// it is 0).
void printPair(const char* label, const std::vector<double>& ours, const std::vector<double>& other,
               double target, const char* targetName) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < ours.size(); ++round) {
        ratios.push_back(ours[round] / other[round]);
    }
    const double ratio = median(ratios);
    std::printf("%s: ratio %.3f (rounds:", label, ratio);
    for (double r : ratios) {
        std::printf(" %.3f", r);
    }
    if (target > 0) {
        std::printf("; %s %.2f %s)\n", ratio >= target ? "meets" : "BELOW", target, targetName);
    } else {
        std::printf(")\n");
    }
}

} // namespace

// With --profile ours|raw|gles|floor N: only that side, N sprites, 300 frames, for a profiler to look at.
// With --churned after it, the side is first grown and cut back a few times, as the search does, so that
// the sprites timed are made in a heap where thousands have come and gone.
int main(int argc, char** argv) {
#ifdef WOBBLET_BENCH_GLES2
    wobblet::bench::fixLlvmpipeThreads();
#endif
    engine::FileUtils::instance().setResourceRoot(WOBBLET_SOURCE_RESOURCES);
    SpriteStage stage;
    auto sdl = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
    if (!sdl || !stage.texture()) {
        std::fprintf(stderr, "cannot make the offscreen renderer or load %s\n", kPicture);
        return 1;
    }
    std::vector<std::unique_ptr<Side>> sides;
    sides.push_back(std::make_unique<OursSide>("ours (SDL)", stage, std::move(sdl)));
    sides.push_back(std::make_unique<RawSide>(*stage.texture()));
#ifdef WOBBLET_BENCH_GLES2
    auto gles = engine::EglOffscreenRenderer::create(kWidth, kHeight);
    if (!gles) {
        std::fprintf(stderr, "cannot make the offscreen GLES 2 renderer\n");
        return 1;
    }
    sides.push_back(std::make_unique<OursSide>("ours (GLES 2)", stage, std::move(gles), &finishGl));
    sides.push_back(std::make_unique<FloorSide>(*stage.texture()));
    const std::string driver = wobblet::bench::glesDriverLine();
#endif
    const bool churned = argc == 5 && std::string_view(argv[4]) == "--churned";
    if ((argc == 4 || churned) && std::string_view(argv[1]) == "--profile") {
        const std::string_view which = argv[2];
        constexpr std::array<std::string_view, 4> kSides = {"ours", "raw", "gles", "floor"};
        const std::size_t index =
            std::size_t(std::find(kSides.begin(), kSides.end(), which) - kSides.begin());
        if (index == kSides.size()) {
            std::fprintf(stderr, "--profile takes ours, raw, gles or floor, not \"%s\"\n", argv[2]);
            return 2;
        }
        if (index >= sides.size()) {
            std::fprintf(stderr, "this build has no GLES 2 renderer to profile\n");
            return 1;
        }
        Side& side = *sides[index];
        const int count = std::atoi(argv[3]);
        for (int round = 0; churned && round < 6; ++round) {
            for (const int step : {count, count / 4, count * 3 / 2, count / 2}) {
                side.setCount(step);
            }
        }
        side.setCount(count);
        const double start = cpuSeconds();
        for (int i = 0; i < 300; ++i) {
            side.frame();
        }
        std::printf("%s: %.3f ms a frame\n", side.name(), (cpuSeconds() - start) / 300 * 1000);
        return 0;
    }
    std::printf("%d x %d offscreen, %s (%d x %d), budget %.1f ms of CPU a frame\n", kWidth, kHeight, kPicture,
                stage.texture()->pixelsWide(), stage.texture()->pixelsHigh(), kBudget * 1000);
#ifdef WOBBLET_BENCH_GLES2
    std::printf("%s\n", driver.c_str());
#endif
    std::vector<std::vector<double>> counts(sides.size());
    for (int round = 1; round <= kRounds; ++round) {
        std::vector<CountSearch> searches;
        for (const auto& side : sides) {
            searches.emplace_back(*side);
        }
        searchTogether(searches);
        std::printf("round %d:", round);
        for (std::size_t i = 0; i < sides.size(); ++i) {
            counts[i].push_back(searches[i].largest());
            std::printf("%s %s %d sprites", i ? "," : "", sides[i]->name(), searches[i].largest());
        }
        std::printf("\n");
    }
    std::printf("medians:");
    for (std::size_t i = 0; i < sides.size(); ++i) {
        std::printf("%s %s %.0f sprites", i ? "," : "", sides[i]->name(), median(counts[i]));
    }
    std::printf("\n");
    printPair("ours (SDL) / raw SDL", counts[0], counts[1], 0.85, "of raw SDL");
#ifdef WOBBLET_BENCH_GLES2
    printPair("ours (GLES 2) / GLES 2 floor", counts[2], counts[3], 0.90, "of the floor");
    printPair("ours (GLES 2) / ours (SDL)", counts[2], counts[0], 0, "");
#endif
    return 0;
}
