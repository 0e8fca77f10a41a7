// Start-up of the real program, measured from outside as a user sees it: the wall time and peak resident
// memory of `wobblet --headless --frames 1`, and, when a display is there (run it under xvfb-run), the wall
// time of a windowed run that quits just before its second frame, so after the first frame was presented.
// The program has no signal for "first frame shown", so the windowed figure also holds one frame's pacing
// and the shutdown: it is an upper bound. Medians of several runs; each run gets a fresh save directory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "BenchGame.h"

extern char** environ;

namespace {

constexpr int kRuns = 9;
constexpr double kHeadlessLimitMs = 150;
constexpr double kHeadlessMemoryLimitMiB = 48;
constexpr double kWindowLimitMs = 300;

struct RunResult {
    double wallMs = 0;
    double peakMiB = 0;
};

// Runs the program with its output thrown away; the wall time covers exec to exit.
RunResult runProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), WOBBLET_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", argv[0], status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), double(usage.ru_maxrss) / 1024};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// kRuns runs of the same command line, each with a new save directory.
std::vector<RunResult> repeat(const std::vector<std::string>& arguments) {
    std::vector<RunResult> results;
    for (int run = 0; run < kRuns; ++run) {
        const std::string dataDir = wobblet::bench::makeTempDir();
        std::vector<std::string> withData = arguments;
        withData.insert(withData.end(), {"--data-dir", dataDir});
        results.push_back(runProgram(withData));
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    return results;
}

void report(const char* what, const std::vector<RunResult>& results, double limitMs) {
    std::vector<double> walls, peaks;
    for (const RunResult& result : results) {
        walls.push_back(result.wallMs);
        peaks.push_back(result.peakMiB);
    }
    const double wall = median(walls);
    std::printf("%s: median %.1f ms wall (min %.1f, max %.1f; %s %.0f ms), median peak %.1f MiB resident\n",
                what, wall, *std::min_element(walls.begin(), walls.end()),
                *std::max_element(walls.begin(), walls.end()), wall < limitMs ? "under" : "OVER", limitMs,
                median(peaks));
}

} // namespace

int main() {
    const std::vector<RunResult> headless = repeat({"--headless", "--frames", "1"});
    report("headless, 1 frame", headless, kHeadlessLimitMs);
    std::vector<double> peaks;
    for (const RunResult& result : headless) {
        peaks.push_back(result.peakMiB);
    }
    std::printf("  peak memory %s %.0f MiB\n", median(peaks) < kHeadlessMemoryLimitMiB ? "under" : "OVER",
                kHeadlessMemoryLimitMiB);

    if (!std::getenv("DISPLAY")) {
        std::printf("window: no DISPLAY; run under xvfb-run for the windowed figure\n");
        return 0;
    }
    const std::string script = wobblet::bench::makeTempDir() + "quit-after-first-frame.txt";
    std::ofstream(script) << "2 quit\n";
    report("window, to the first presented frame (upper bound)", repeat({"--input", script}), kWindowLimitMs);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(script).parent_path(), ignored);
    return 0;
}
