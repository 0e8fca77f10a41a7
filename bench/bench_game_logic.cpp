// Frames of a headless game per second of CPU, with no drawing: a busy crazy-mode game that a player
// keeps tapping, and the idle main menu. Each frame is the whole Director frame (input, actions, updates,
// timers, the visit into the DrawList) as HeadlessPlatform runs it.
#include <benchmark/benchmark.h>

#include "BenchGame.h"

namespace {

using wobblet::bench::BenchGame;

void BM_CrazyGameFrame(benchmark::State& state) {
    BenchGame game;
    game.startCrazy();
    // Past the first rounds, so that the stream of creatures runs at its usual pace.
    for (int i = 0; i < 600; ++i) {
        game.playFrame();
    }
    const unsigned tapsBefore = game.taps();
    for (auto _ : state) {
        game.playFrame();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["taps"] = double(game.taps() - tapsBefore);
    state.counters["games"] = game.gamesStarted();
    state.counters["quads"] = double(engine::Director::instance().drawList().quads().size());
}
BENCHMARK(BM_CrazyGameFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleMenuFrame(benchmark::State& state) {
    BenchGame game;
    game.platform().stepFrames(60);
    for (auto _ : state) {
        game.platform().stepFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["quads"] = double(engine::Director::instance().drawList().quads().size());
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
