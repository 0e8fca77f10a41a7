// The cost of drawing one frame of a busy crazy-mode game offscreen at 640 x 1024: our SdlRenderer
// presenting the Director's DrawList (alone, and with the visit that fills it), beside the same quads
// replayed straight into SDL. Before timing, both draw the frame once and their pixels are compared, so
// that the raw replay is known to draw the same picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchGame.h"
#include "RatioReporter.h"
#include "RawSdlReplay.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace {

using namespace wobblet::bench;

constexpr int kWidth = 640;
constexpr int kHeight = 1024;

// A busy game stopped on one of its fullest frames; the snapshot's textures live while the game does.
struct BusyFrame {
    BenchGame game;
    engine::DrawList list;

    BusyFrame() {
        game.startCrazy();
        std::size_t most = 0;
        for (int i = 0; i < 1200; ++i) {
            game.playFrame();
            most = std::max(most, quads().size());
        }
        for (int i = 0; i < 3600 && quads().size() < most; ++i) {
            game.playFrame();
        }
        list = engine::Director::instance().drawList();
    }

    static const std::vector<engine::DrawQuad>& quads() {
        return engine::Director::instance().drawList().quads();
    }
};

BusyFrame& busyFrame() {
    static BusyFrame frame;
    return frame;
}

std::unique_ptr<engine::SdlRenderer> oursRenderer() {
    auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
    if (!renderer) {
        std::fprintf(stderr, "cannot make the offscreen renderer\n");
        std::exit(1);
    }
    return renderer;
}

void BM_DrawOurs(benchmark::State& state) {
    BusyFrame& frame = busyFrame();
    auto renderer = oursRenderer();
    renderer->present(frame.list); // uploads
    for (auto _ : state) {
        renderer->present(frame.list);
    }
    state.counters["quads"] = double(frame.list.quads().size());
}
BENCHMARK(BM_DrawOurs)->Unit(benchmark::kMicrosecond);

// The drawing half of a Director frame: visit the scene into the list, then present it.
void BM_DrawOursWithVisit(benchmark::State& state) {
    BusyFrame& frame = busyFrame();
    auto renderer = oursRenderer();
    engine::DrawList list;
    const engine::Scene* scene = engine::Director::instance().runningScene();
    renderer->present(frame.list);
    for (auto _ : state) {
        list.clear();
        scene->visit(list, engine::Affine::identity());
        renderer->present(list);
    }
    state.counters["quads"] = double(list.quads().size());
}
BENCHMARK(BM_DrawOursWithVisit)->Unit(benchmark::kMicrosecond);

void BM_DrawRawSdl(benchmark::State& state) {
    BusyFrame& frame = busyFrame();
    const engine::Size design = engine::GLView::shared().designResolutionSize();
    RawSdlReplay raw(kWidth, kHeight, design.width, design.height);
    raw.upload(frame.list.quads());
    for (auto _ : state) {
        raw.drawFrame(frame.list.quads());
    }
    state.counters["quads"] = double(frame.list.quads().size());
}
BENCHMARK(BM_DrawRawSdl)->Unit(benchmark::kMicrosecond);

// Mean absolute difference per channel, and the share of pixels where some channel differs by more than
// 32 (edges of turned pictures are sampled a little differently by the two paths).
bool samePicture() {
    BusyFrame& frame = busyFrame();
    auto renderer = oursRenderer();
    renderer->present(frame.list);
    const engine::FramePixels ours = renderer->readPixels();
    const engine::Size design = engine::GLView::shared().designResolutionSize();
    RawSdlReplay raw(kWidth, kHeight, design.width, design.height);
    raw.upload(frame.list.quads());
    raw.drawFrame(frame.list.quads());
    SDL_Surface* surface = raw.surface();
    double total = 0;
    std::size_t far = 0;
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch;
        for (int x = 0; x < kWidth; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d =
                    std::abs(int(row[x * 4 + c]) - int(ours.rgba[(std::size_t(y) * kWidth + x) * 4 + c]));
                total += d;
                worst = std::max(worst, d);
            }
            far += worst > 32;
        }
    }
    const double pixels = double(kWidth) * kHeight;
    std::printf(
        "busy frame: %zu quads; raw vs ours: mean difference %.3f per channel, %.3f%% of pixels differ "
        "by more than 32\n",
        frame.list.quads().size(), total / (pixels * 3), 100.0 * double(far) / pixels);
    return double(far) / pixels < 0.01;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!samePicture()) {
        std::fprintf(stderr, "the raw replay does not draw the frame our renderer draws; no timing\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios({{"BM_DrawOurs", "BM_DrawRawSdl"}, {"BM_DrawOursWithVisit", "BM_DrawRawSdl"}}, 1.15);
    benchmark::Shutdown();
    return 0;
}
