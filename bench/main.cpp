// larkspin-bench: the benchmarks, with the timeline-to-baseline ratios after them; or
// `larkspin-bench generate typical|heavy|huge DIR [NOW_MS]` to write a benchmark's shared folder
// (for measuring the program's peak memory on it).
#include "SnapshotGenerator.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

namespace bench {
void registerTimelineBenchmarks();
}

namespace {

// Prints what the console reporter prints, then each size's TimelineRequest / Baseline ratio
// (from the medians when repetitions were asked for). The ratio is of CPU time: on a machine
// shared with other work the wall time of a single-threaded run mostly measures the neighbours.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            std::string name = run.run_name.function_name;
            // A program's runs are timed by hand, with the child's processor time.
            const double time =
                name.starts_with("Command") ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            Seen& seen = times_[name];
            if (median || !seen.median) {
                if (median) {
                    seen = Seen{time, true};
                } else {
                    // Without repetitions: the last plain run.
                    seen.time = time;
                }
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::pair<const char*, double> goals[] = {
            {"typical", 1.2}, {"heavy", 1.2}, {"huge", 1.5}};
        std::printf("\n%-10s %14s %14s %8s %6s\n", "size", "baseline CPU", "timeline CPU", "ratio",
                    "goal");
        for (auto [size, goal] : goals) {
            auto base = times_.find(std::string("Baseline/") + size);
            auto request = times_.find(std::string("TimelineRequest/") + size);
            if (base == times_.end() || request == times_.end()) continue;
            double ratio = request->second.time / base->second.time;
            std::printf("%-10s %14.1f %14.1f %8.2f %6.1f %s\n", size, base->second.time,
                        request->second.time, ratio, goal, ratio <= goal ? "met" : "MISSED");
        }
        streamGoals();
    }

private:
    // The streamed answer against what it may take: 1.5 times the dates, plus writing its bytes;
    // for the request alone and for the program as a person runs it.
    void streamGoals() {
        streamGoal("request", "TimelineDates", "TimelineStream");
        streamGoal("program", "CommandDates", "CommandStream");
    }
    void streamGoal(const char* what, const char* datesName, const char* streamName) {
        bool header = false;
        for (const char* size : {"typical", "heavy", "huge"}) {
            const double* dates = timeOf(datesName, size);
            const double* stream = timeOf(streamName, size);
            const double* write = timeOf("WriteBytes", size);
            if (!dates || !stream || !write) continue;
            if (!header)
                std::printf("\n%-10s %14s %14s %14s %14s %6s\n", what, "dates CPU", "stream CPU",
                            "writing CPU", "allowed", "ratio");
            header = true;
            const double allowed = 1.5 * *dates + *write;
            std::printf("%-10s %14.1f %14.1f %14.1f %14.1f %6.2f %s\n", size, *dates, *stream,
                        *write, allowed, (*stream - *write) / *dates,
                        *stream <= allowed ? "met" : "MISSED");
        }
    }
    const double* timeOf(const std::string& benchmark, const char* size) const {
        auto found = times_.find(benchmark + "/" + size);
        return found == times_.end() ? nullptr : &found->second.time;
    }

    struct Seen {
        double time = 0;
        bool median = false;
    };
    std::map<std::string, Seen> times_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "generate") {
        auto size = argc >= 4 ? bench::sizeNamed(argv[2]) : std::nullopt;
        if (!size) {
            std::cerr << "usage: larkspin-bench generate typical|heavy|huge DIR [NOW_MS]\n";
            return 2;
        }
        double now = argc >= 5 ? std::atof(argv[4]) : 1797069600000.0;
        bench::writeSharedFolder(argv[3], *size, now);
        return 0;
    }
    bench::registerTimelineBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
