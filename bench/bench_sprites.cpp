// How many moving textured sprites fit in a 16.7 ms frame, offscreen at 640 x 1024: ours (engine::Sprite
// nodes moved by MoveBy inside RepeatForever, a whole Director frame each time: actions, visit, present)
// beside raw SDL (the same picture at the same places, moved by plain arithmetic and drawn with
// SDL_RenderCopyF), in the same run. The largest N is found by doubling and then bisecting, on the
// fast-quarter CPU time of 16 frames; the two searches take their steps in turn, five times over, and the
// medians are reported.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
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

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1024;
constexpr double kBudget = 1.0 / 60;
constexpr const char* kPicture = "image/game/classic_pause1.png";
constexpr int kWarmFrames = 3;
constexpr int kTimedFrames = 16;
constexpr int kRounds = 5;

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Where sprite i starts and how far it travels each second, the same for both sides.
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

// Runs both searches to the end, one step of each in turn, so that a burst of load elsewhere on the
// machine falls on both alike. A side's frames run back to back after a warm-up, as in a game: frames
// interleaved with the other side's would each start with a cold cache.
void searchTogether(CountSearch& a, CountSearch& b) {
    CountSearch* searches[2] = {&a, &b};
    for (int step = 0; !a.done() || !b.done(); ++step) {
        for (int i = 0; i < 2; ++i) {
            CountSearch& search = *searches[(step + i) % 2]; // who goes first alternates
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

class OursSide : public Side {
public:
    OursSide() {
        engine::Director& director = engine::Director::instance();
        engine::GLView::shared().setFrameSize(kWidth, kHeight);
        engine::GLView::shared().setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::ShowAll);
        director.setOpenGLView(&engine::GLView::shared());
        renderer_ = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
        director.setRenderer(renderer_.get());
        texture_ = engine::TextureCache::instance().addImage(kPicture);
        scene_ = engine::Scene::create();
        director.runWithScene(scene_);
        director.drawScene(0);
    }
    ~OursSide() override { engine::Director::instance().reset(); }

    const char* name() const override { return "ours"; }

    void setCount(int count) override {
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

    void frame() override { engine::Director::instance().drawScene(float(kBudget)); }

    bool ready() const { return renderer_ && texture_; }
    engine::Texture2D* texture() const { return texture_; }

private:
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::Texture2D* texture_ = nullptr;
    engine::Ptr<engine::Scene> scene_;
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
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        width_ = float(picture.pixelsWide());
        height_ = float(picture.pixelsHigh());
    }
    ~RawSide() override {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    const char* name() const override { return "raw SDL"; }

    void setCount(int count) override {
        paths_.clear();
        for (int i = 0; i < count; ++i) {
            paths_.push_back(pathOf(i));
        }
    }

    void frame() override {
        time_ += kBudget;
        // There and back in two seconds, as the two MoveBy do.
        const double phase = std::fmod(time_, 2.0);
        const float along = float(phase < 1 ? phase : 2 - phase);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Path& path : paths_) {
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
    std::vector<Path> paths_;
    float width_ = 0, height_ = 0;
    double time_ = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// With --profile ours|raw N: only that side, N sprites, 300 frames, for a profiler to look at. With
// --churned after it, the side is first grown and cut back a few times, as the search does, so that the
// sprites timed are made in a heap where thousands have come and gone.
int main(int argc, char** argv) {
    engine::FileUtils::instance().setResourceRoot(WOBBLET_SOURCE_RESOURCES);
    OursSide ours;
    if (!ours.ready()) {
        std::fprintf(stderr, "cannot make the offscreen renderer or load %s\n", kPicture);
        return 1;
    }
    RawSide raw(*ours.texture());
    const bool churned = argc == 5 && std::string_view(argv[4]) == "--churned";
    if ((argc == 4 || churned) && std::string_view(argv[1]) == "--profile") {
        Side& side = std::string_view(argv[2]) == "raw" ? static_cast<Side&>(raw) : ours;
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
                ours.texture()->pixelsWide(), ours.texture()->pixelsHigh(), kBudget * 1000);
    std::vector<double> oursCounts, rawCounts, ratios;
    for (int round = 1; round <= kRounds; ++round) {
        CountSearch oursSearch(ours), rawSearch(raw);
        searchTogether(oursSearch, rawSearch);
        const int oursCount = oursSearch.largest(), rawCount = rawSearch.largest();
        oursCounts.push_back(oursCount);
        rawCounts.push_back(rawCount);
        ratios.push_back(double(oursCount) / rawCount);
        std::printf("round %d: ours %d sprites, raw SDL %d sprites, ratio %.3f\n", round, oursCount, rawCount,
                    ratios.back());
    }
    const double ratio = median(ratios);
    std::printf("median: ours %.0f sprites, raw SDL %.0f sprites, ratio %.3f (%s 0.85)\n", median(oursCounts),
                median(rawCounts), ratio, ratio >= 0.85 ? "meets" : "BELOW");
    return 0;
}
