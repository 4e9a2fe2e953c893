#pragma once
// Valid shared folders of a chosen size for the benchmarks: widgets.json as the host app writes it
// (times around a given now), with done.json, key.txt and ticks.json beside it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

struct SnapshotSize {
    const char* name;
    int reminders; // due today or earlier (the Today widget's)
    int more;      // further reminders of the lists
    int lists;
    int meetings;
};

// typical (about 100 KB), heavy (about 5 MB), huge (about 50 MB).
inline constexpr SnapshotSize typical{"typical", 150, 300, 12, 40};
inline constexpr SnapshotSize heavy{"heavy", 8'000, 16'000, 64, 2'100};
inline constexpr SnapshotSize huge{"huge", 80'000, 160'000, 640, 21'000};

std::optional<SnapshotSize> sizeNamed(std::string_view name);

// The text of widgets.json; the same size and now always give the same bytes.
std::string generateSnapshot(const SnapshotSize& size, double nowMs);

// Writes widgets.json, done.json, key.txt and ticks.json into `folder` (made when missing).
void writeSharedFolder(const std::filesystem::path& folder, const SnapshotSize& size, double nowMs);

} // namespace bench
