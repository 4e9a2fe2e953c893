// A whole timeline request (read the four files, decode them, plan the dates, make 48 entries)
// beside the floor of that work: reading widgets.json and walking every value of it with
// simdjson's On-Demand API, doing nothing with them.
#include "SnapshotGenerator.h"
#include "SnapshotWalk.h"
#include "model/Decoding.h"
#include "output/EntryWriter.h"
#include "platform/foundation/files/Files.h"
#include "platform/foundation/files/GroupContainers.h"
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/time/Clock.h"
#include "store/WidgetStore.h"
#include "timeline/LarkspinTimeline.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <map>
#include <simdjson.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

// 2026-12-12 10:00 UTC.
constexpr double nowMs = 1797069600000.0;

// One generated shared folder per size, written on first use and removed at exit.
const std::filesystem::path& folderFor(const SnapshotSize& size) {
    struct Folders {
        std::map<std::string, std::filesystem::path> paths;
        ~Folders() {
            for (auto& [name, path] : paths)
                std::filesystem::remove_all(path);
        }
    };
    static Folders folders;
    auto& path = folders.paths[size.name];
    if (path.empty()) {
        path = std::filesystem::temp_directory_path() /
               ("larkspin-bench-" + std::string(size.name) + "-" + std::to_string(::getpid()));
        writeSharedFolder(path, size, nowMs);
    }
    return path;
}

void Baseline(benchmark::State& state, const SnapshotSize& size) {
    const auto file = folderFor(size) / "widgets.json";
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto content = platform::readAll(file);
        simdjson::ondemand::parser parser; // fresh, as each request's decoder is
        simdjson::ondemand::document document;
        if (parser
                .iterate(content->data(), content->size(),
                         content->size() + platform::Bytes::padding)
                .get(document)) {
            state.SkipWithError("not JSON");
            break;
        }
        simdjson::ondemand::value root;
        Sink sink;
        if (document.get_value().get(root) || walk(root, sink)) {
            state.SkipWithError("walk failed");
            break;
        }
        benchmark::DoNotOptimize(sink);
        bytes = content->size();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
    state.counters["file_KB"] = double(bytes) / 1024;
}

void Decode(benchmark::State& state, const SnapshotSize& size) {
    const auto file = folderFor(size) / "widgets.json";
    for (auto _ : state) {
        auto content = platform::readAll(file);
        larkspin::SnapshotRef snapshot = larkspin::decodeSnapshot(std::move(*content));
        if (!snapshot) {
            state.SkipWithError("not a snapshot");
            break;
        }
        benchmark::DoNotOptimize(snapshot);
    }
}

// What a request runs against: the benchmark's folder, a fixed clock, one zone and locale.
struct RequestSetting {
    explicit RequestSetting(const SnapshotSize& size) : containers(folderFor(size)) {}
    std::vector<larkspin::LarkspinEntry> timeline() const {
        return larkspin::LarkspinTimeline(store, locality).timeline("today");
    }

    platform::FixedClock clock{platform::Instant::fromMilliseconds(nowMs)};
    platform::FixedGroupContainer containers;
    larkspin::WidgetStore store{containers, clock};
    const platform::Locality locality = platform::Locality::make("Europe/Berlin", "en_US");
};

void TimelineRequest(benchmark::State& state, const SnapshotSize& size) {
    const RequestSetting setting(size);
    std::size_t entries = 0;
    for (auto _ : state) {
        auto timeline = setting.timeline();
        if (!timeline.front().snapshot) {
            state.SkipWithError("no snapshot");
            break;
        }
        entries = timeline.size();
        benchmark::DoNotOptimize(timeline);
    }
    state.counters["entries"] = double(entries);
}

// The program's `timeline --dates` answer, and its whole streamed answer, each written to
// /dev/null: the streamed one is to cost little more than the dates plus writing its bytes.
void TimelineDates(benchmark::State& state, const SnapshotSize& size) {
    const RequestSetting setting(size);
    std::FILE* out = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        auto timeline = setting.timeline();
        std::string dates = "{\"policy\":\"atEnd\",\"dates\":[";
        for (const larkspin::LarkspinEntry& entry : timeline)
            dates += std::to_string(std::int64_t(entry.date.milliseconds())) + ",";
        dates.back() = ']';
        dates += "}\n";
        std::fwrite(dates.data(), 1, dates.size(), out);
    }
    std::fclose(out);
}

void TimelineStream(benchmark::State& state, const SnapshotSize& size) {
    const RequestSetting setting(size);
    std::FILE* out = std::fopen("/dev/null", "w");
    std::uint64_t bytes = 0;
    for (auto _ : state)
        bytes = streamTimeline(out, setting.timeline(), false).value_or(0);
    std::fclose(out);
    state.counters["out_MB"] = double(bytes) / (1024 * 1024);
}

// The stream alone, over a timeline made once: what the answer adds to making the entries.
void StreamOnly(benchmark::State& state, const SnapshotSize& size) {
    const RequestSetting setting(size);
    std::FILE* out = std::fopen("/dev/null", "w");
    auto timeline = setting.timeline();
    for (auto _ : state)
        streamTimeline(out, timeline, false);
    std::fclose(out);
}

// Writing the streamed answer's bytes, already made, to /dev/null as the stream does (64 KiB at a
// time): what "plus the time to write its bytes" allows the stream over 1.5 times the dates.
void WriteBytes(benchmark::State& state, const SnapshotSize& size) {
    const RequestSetting setting(size);
    char* made = nullptr;
    std::size_t length = 0;
    std::FILE* memory = open_memstream(&made, &length);
    streamTimeline(memory, setting.timeline(), false);
    std::fclose(memory);
    const std::string answer(made, length);
    std::free(made);
    std::FILE* out = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        for (std::size_t at = 0; at < answer.size(); at += 64 * 1024)
            std::fwrite(answer.data() + at, 1, std::min<std::size_t>(64 * 1024, answer.size() - at),
                        out);
        std::fflush(out);
    }
    std::fclose(out);
    state.counters["out_MB"] = double(answer.size()) / (1024 * 1024);
}

// The program itself, as a person runs it, `timeline today` with and without `--dates`, its
// answer to /dev/null: the processor time (user and system) of the child process, start-up and
// the loading of its libraries included: the time a person waits for. The in-process pair above
// is the stricter view, of the request alone.
void Command(benchmark::State& state, const SnapshotSize& size, bool dates) {
    const std::string folder = folderFor(size).string();
    const std::string now = std::to_string(std::int64_t(nowMs));
    std::vector<const char*> argv = {LARKSPIN_PROGRAM, "--folder", folder.c_str(),  "--now",
                                     now.c_str(),      "--tz",     "Europe/Berlin", "--locale",
                                     "en_US",          "timeline", "today"};
    if (dates) argv.push_back("--dates");
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &actions, nullptr, const_cast<char**>(argv.data()),
                        environ) != 0) {
            state.SkipWithError("the program did not start");
            break;
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        state.SetIterationTime(seconds(usage.ru_utime) + seconds(usage.ru_stime));
    }
    posix_spawn_file_actions_destroy(&actions);
}

} // namespace

void registerTimelineBenchmarks() {
    for (const SnapshotSize* size : {&typical, &heavy, &huge}) {
        const std::string name = size->name;
        benchmark::RegisterBenchmark(("Baseline/" + name).c_str(), Baseline, *size)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("TimelineRequest/" + name).c_str(), TimelineRequest, *size)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Decode/" + name).c_str(), Decode, *size)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("TimelineDates/" + name).c_str(), TimelineDates, *size)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("TimelineStream/" + name).c_str(), TimelineStream, *size)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("StreamOnly/" + name).c_str(), StreamOnly, *size)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("WriteBytes/" + name).c_str(), WriteBytes, *size)
            ->Unit(benchmark::kMicrosecond);
        for (bool dates : {true, false})
            benchmark::RegisterBenchmark(
                ((dates ? "CommandDates/" : "CommandStream/") + name).c_str(),
                [size, dates](benchmark::State& state) { Command(state, *size, dates); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace bench
