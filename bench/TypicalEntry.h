#pragma once
// What the drawing benchmarks share: the entry they draw and the clock they time with.
#include "SnapshotGenerator.h"
#include "model/Decoding.h"
#include "timeline/LarkspinEntry.h"

#include <ctime>
#include <memory>

namespace bench {

inline constexpr double typicalNowMs = 1797069600000.0; // 2026-12-12 10:00 UTC

// The entry of now for a typical generated snapshot, in Berlin and en_US, with no ticks.
inline larkspin::LarkspinEntry typicalEntry() {
    larkspin::LarkspinEntry entry;
    entry.date = platform::Instant::fromMilliseconds(typicalNowMs);
    entry.snapshot = larkspin::decodeSnapshot(generateSnapshot(typical, typicalNowMs));
    entry.done = std::make_shared<const larkspin::DoneSet>();
    entry.ticks = std::make_shared<const larkspin::TickTable>();
    entry.key = "k";
    entry.place = "today";
    entry.locality = platform::Locality::make("Europe/Berlin", "en_US");
    return entry;
}

// The processor time of this thread, as the benchmark library counts it: on a shared machine
// the wall clock mostly measures the neighbours.
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace bench
