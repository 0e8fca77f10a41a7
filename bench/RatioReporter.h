#pragma once
// Google Benchmark's console output, followed by the CPU-time ratio of named pairs of benchmarks from
// the same run: of the named aggregate of their repetitions when the run has them (the median unless
// told otherwise), else of the single run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace wobblet::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string aggregate = "median") : aggregate_(std::move(aggregate)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool aggregate = run.run_type == Run::RT_Aggregate && run.aggregate_name == aggregate_;
            if (run.run_type == Run::RT_Iteration || aggregate) {
                Entry& entry = times_[nameOf(run)];
                if (aggregate || !entry.aggregate) {
                    entry = {run.GetAdjustedCPUTime(), aggregate};
                }
            }
        }
    }

    // Prints ours / raw for each pair, and whether it is within the limit (none when it is 0).
    void printRatios(const std::vector<std::pair<std::string, std::string>>& pairs, double limit = 0) const {
        for (const auto& [ours, raw] : pairs) {
            auto a = times_.find(ours), b = times_.find(raw);
            if (a == times_.end() || b == times_.end() || b->second.time <= 0) {
                continue;
            }
            const double ratio = a->second.time / b->second.time;
            if (limit > 0) {
                std::printf("%s / %s = %.3f (%s %.2f)\n", ours.c_str(), raw.c_str(), ratio,
                            ratio <= limit ? "within" : "OVER", limit);
            } else {
                std::printf("%s / %s = %.3f\n", ours.c_str(), raw.c_str(), ratio);
            }
        }
    }

private:
    // The benchmark's name and arguments, without what its timing adds ("/process_time").
    static std::string nameOf(const Run& run) {
        const std::string& args = run.run_name.args;
        return run.run_name.function_name + (args.empty() ? "" : "/" + args);
    }

    struct Entry {
        double time = 0;
        bool aggregate = false;
    };
    std::string aggregate_;
    std::map<std::string, Entry> times_;
};

} // namespace wobblet::bench
