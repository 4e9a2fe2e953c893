#pragma once
// A fresh shared folder for one test, removed afterwards, and a clock the test moves by hand.
#include "platform/foundation/Clock.h"
#include "platform/foundation/GroupContainers.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace larkspin::testing {

class SharedFolder {
public:
    SharedFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "larkspin-shared-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~SharedFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    platform::FixedGroupContainer containers() const {
        return platform::FixedGroupContainer(path_);
    }

    void write(std::string_view name, std::string_view content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
    }
    std::optional<std::string> read(std::string_view name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    std::filesystem::path path_;
};

// A clock the test moves by hand; safe to read while another thread sets it.
class ManualClock final : public platform::Clock {
public:
    explicit ManualClock(double seconds) : at_(seconds) {}
    platform::Instant now() const override { return platform::Instant{at_.load()}; }
    void set(double seconds) { at_ = seconds; }
    void advance(double seconds) { at_ = at_.load() + seconds; }

private:
    std::atomic<double> at_;
};

// One reminder of widgets.json; `due` in ms, none for an undated one.
inline std::string reminderJson(std::string_view id, std::optional<double> due, bool timed = true) {
    std::ostringstream json;
    json.precision(17);
    json << R"({"id":")" << id << R"(","title":"Title )" << id << '"';
    if (due) json << R"(,"due":)" << *due;
    json << R"(,"timed":)" << (timed ? "true" : "false")
         << R"(,"list":"Home","color":["#007aff"],"flagged":false})";
    return json.str();
}

inline std::string placeJson(std::string_view id, std::string_view name, std::string_view idsJson,
                             int count) {
    return std::string(R"({"id":")") + std::string(id) + R"(","name":")" + std::string(name) +
           R"(","color":["#ff9500"],"ids":)" + std::string(idsJson) + R"(,"count":)" +
           std::to_string(count) + "}";
}

inline std::string meetingJson(std::string_view event, double start, double end) {
    std::ostringstream json;
    json.precision(17);
    json << R"({"event":")" << event << R"(","title":"Meeting )" << event << R"(","start":)"
         << start << R"(,"end":)" << end << "}";
    return json.str();
}

} // namespace larkspin::testing
