// Whether a long game grows: the peak resident memory and the heap in use after one minute of a busy
// crazy-mode game and again after one hour of it (game time, headless, no drawing). A leak of a few
// bytes a frame shows in the heap figure long before it moves the peak.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchGame.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;
constexpr long kGrowthLimitKiB = 1024;

// VmHWM: the most resident memory the process has had, in KiB.
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

long heapInUseKiB() {
    return long(mallinfo2().uordblks / 1024);
}

void playMinutes(wobblet::bench::BenchGame& game, int minutes) {
    for (long frame = 0; frame < long(minutes) * kFramesPerMinute; ++frame) {
        game.playFrame();
    }
}

} // namespace

int main() {
    wobblet::bench::BenchGame game;
    game.startCrazy();
    playMinutes(game, 1);
    const long peakAfterMinute = peakResidentKiB(), heapAfterMinute = heapInUseKiB();
    std::printf("after 1 minute:  peak resident %ld KiB, heap in use %ld KiB\n", peakAfterMinute,
                heapAfterMinute);
    playMinutes(game, 59);
    const long peakAfterHour = peakResidentKiB(), heapAfterHour = heapInUseKiB();
    std::printf(
        "after 60 minutes: peak resident %ld KiB, heap in use %ld KiB (%u taps, %u games, score %d)\n",
        peakAfterHour, heapAfterHour, game.taps(), game.gamesStarted(), game.game()->score);
    const long growth = peakAfterHour - peakAfterMinute;
    std::printf("peak growth %ld KiB, heap growth %ld KiB (%s %ld KiB)\n", growth,
                heapAfterHour - heapAfterMinute, growth <= kGrowthLimitKiB ? "within" : "OVER",
                kGrowthLimitKiB);
    return 0;
}
