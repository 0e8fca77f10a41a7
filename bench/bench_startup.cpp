// Start-up of the real program, measured from outside as a user sees it: the wall time and peak resident
// memory of `wobblet --headless --frames 1`, and, when a display is there (run it under xvfb-run), the time
// from exec to the window's "first frame presented" log line. Medians of several runs; each run gets a
// fresh save directory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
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

// Runs the program with stdout thrown away and stderr read as it comes; the wall time covers exec to exit,
// or to the first stderr line holding `untilLine` when one is given (the run then goes on to its end).
RunResult runProgram(std::vector<std::string> arguments, const char* untilLine = nullptr) {
    arguments.insert(arguments.begin(), WOBBLET_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int errPipe[2];
    if (pipe(errPipe) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(errPipe[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
        std::exit(1);
    }
    std::FILE* err = fdopen(errPipe[0], "r");
    std::optional<std::chrono::steady_clock::time_point> seen;
    char line[1024];
    while (std::fgets(line, sizeof line, err)) { // read to the end, so the child never blocks on a full pipe
        if (untilLine && !seen && std::strstr(line, untilLine)) {
            seen = std::chrono::steady_clock::now();
        }
    }
    std::fclose(err);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || (untilLine && !seen)) {
        std::fprintf(stderr, "%s ended with status %d%s\n", argv[0], status,
                     untilLine && !seen ? " before its first frame was presented" : "");
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(seen.value_or(end) - start).count(),
            double(usage.ru_maxrss) / 1024};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// kRuns runs of the same command line, each with a new save directory.
std::vector<RunResult> repeat(const std::vector<std::string>& arguments, const char* untilLine = nullptr) {
    std::vector<RunResult> results;
    for (int run = 0; run < kRuns; ++run) {
        const std::string dataDir = wobblet::bench::makeTempDir();
        std::vector<std::string> withData = arguments;
        withData.insert(withData.end(), {"--data-dir", dataDir});
        results.push_back(runProgram(withData, untilLine));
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
    report("window, to the first presented frame", repeat({"--input", script}, "first frame presented"),
           kWindowLimitMs);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(script).parent_path(), ignored);
    return 0;
}
