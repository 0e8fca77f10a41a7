// Heap allocations per frame, counted by replacing the global operator new for this program only, plus
// the Refs that the engine's own pool hands out (nodes and actions, which never reach operator new): the
// idle main menu, a paused game and a busy crazy-mode game. A steady screen must allocate nothing; a busy
// game may allocate only for what a frame creates (a creature rising, a hit and its effects), so its frames
// are split into quiet ones (nothing raised, no tap, no new game), which must allocate nothing either,
// and eventful ones, reported per event.
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "BenchGame.h"
#include "engine/base/Ref.h"

namespace {

std::atomic<std::uint64_t> heapAllocations{0};
// With --trace, each counted heap allocation prints its call stack (resolve it with addr2line or gdb);
// pooled Refs are counted but not traced.
bool tracing = false;

void printStack() {
    void* frames[24];
    const int depth = backtrace(frames, 24);
    static const char separator[] = "--- allocation\n";
    write(STDERR_FILENO, separator, sizeof separator - 1);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
}

void* allocate(std::size_t size, std::size_t alignment = 0) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing) {
        tracing = false; // backtrace itself may allocate
        printStack();
        tracing = true;
    }
    if (size == 0) {
        size = 1;
    }
    void* memory = alignment > alignof(std::max_align_t)
                       ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                       : std::malloc(size);
    return memory;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    if (void* memory = allocate(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The heap's allocations and the blocks the engine's pool of Refs handed out.
std::uint64_t allocationsSoFar() {
    return heapAllocations.load() + engine::Ref::allocationCount();
}

} // namespace

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, std::size_t(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, std::size_t(a));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using wobblet::bench::BenchGame;

constexpr int kWarmFrames = 120;
constexpr int kCountedFrames = 3600; // one minute of game time

struct Tally {
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    std::uint64_t framesThatAllocated = 0;
    std::uint64_t mostInOneFrame = 0;
};

// Steps frames one at a time and counts what each allocates.
Tally countSteadyFrames(BenchGame& game, bool trace) {
    game.platform().stepFrames(kWarmFrames);
    Tally tally;
    for (int i = 0; i < kCountedFrames; ++i) {
        const std::uint64_t before = allocationsSoFar();
        tracing = trace;
        game.platform().stepFrames(1);
        tracing = false;
        const std::uint64_t made = allocationsSoFar() - before;
        tally.allocations += made;
        ++tally.frames;
        tally.framesThatAllocated += made > 0;
        tally.mostInOneFrame = std::max(tally.mostInOneFrame, made);
    }
    return tally;
}

void printSteady(const char* name, const Tally& tally) {
    std::printf("%-14s %8.3f allocations/frame  (%llu in %llu frames; %llu frames allocated, at most %llu)\n",
                name, double(tally.allocations) / double(tally.frames),
                static_cast<unsigned long long>(tally.allocations),
                static_cast<unsigned long long>(tally.frames),
                static_cast<unsigned long long>(tally.framesThatAllocated),
                static_cast<unsigned long long>(tally.mostInOneFrame));
}

int raisedHeads(const WobbletScene& game) {
    int raised = 0;
    for (int hole = 0; hole < 9; ++hole) {
        const WobbletHead* head = game.headElement(hole % 3, hole / 3);
        raised += head && head->state == WobbletHead::kStateUp;
    }
    return raised;
}

void countBusyGame(bool trace) {
    BenchGame game;
    game.startCrazy();
    for (int i = 0; i < kWarmFrames; ++i) {
        game.playFrame();
    }
    std::uint64_t quietFrames = 0, quietAllocations = 0, quietMost = 0;
    std::uint64_t eventfulFrames = 0, eventfulAllocations = 0, events = 0, eventfulMost = 0;
    for (int i = 0; i < kCountedFrames; ++i) {
        const unsigned tapsBefore = game.taps();
        const unsigned gamesBefore = game.gamesStarted();
        const int raisedBefore = raisedHeads(*game.game());
        const int poppedBefore = game.game()->poppedCount;
        const std::uint64_t before = allocationsSoFar();
        tracing = trace;
        game.playFrame();
        tracing = false;
        const std::uint64_t made = allocationsSoFar() - before;
        // What this frame created: creatures sent up, hits (each with its effects), a new game.
        const int raised = std::max(0, raisedHeads(*game.game()) - raisedBefore);
        const unsigned frameEvents = (game.taps() - tapsBefore) + unsigned(raised) +
                                     (game.gamesStarted() - gamesBefore) +
                                     unsigned(std::max(0, game.game()->poppedCount - poppedBefore));
        if (frameEvents == 0) {
            ++quietFrames;
            quietAllocations += made;
            quietMost = std::max(quietMost, made);
        } else {
            ++eventfulFrames;
            eventfulAllocations += made;
            events += frameEvents;
            eventfulMost = std::max(eventfulMost, made);
        }
    }
    const auto u = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
    std::printf("%-14s %8.3f allocations/frame  (%llu in %d frames, %u taps)\n", "busy game",
                double(quietAllocations + eventfulAllocations) / kCountedFrames,
                u(quietAllocations + eventfulAllocations), kCountedFrames, game.taps());
    std::printf("  quiet frames    %llu: %llu allocations (at most %llu in one)\n", u(quietFrames),
                u(quietAllocations), u(quietMost));
    std::printf("  eventful frames %llu: %llu allocations for %llu events = %.1f per event (at most %llu "
                "in one frame)\n",
                u(eventfulFrames), u(eventfulAllocations), u(events),
                events ? double(eventfulAllocations) / double(events) : 0.0, u(eventfulMost));
}

} // namespace

int main(int argc, char** argv) {
    const bool trace = argc > 1 && std::string_view(argv[1]) == "--trace";
    {
        BenchGame game;
        printSteady("idle menu", countSteadyFrames(game, trace));
    }
    {
        BenchGame game;
        WobbletScene* scene = game.startCrazy();
        for (int i = 0; i < 300; ++i) {
            game.playFrame();
        }
        scene = game.game();
        scene->doMenu();
        if (!scene->paused) {
            std::fprintf(stderr, "the game did not pause\n");
            return 1;
        }
        printSteady("paused game", countSteadyFrames(game, trace));
    }
    countBusyGame(trace);
    return 0;
}
