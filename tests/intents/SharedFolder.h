#pragma once
// A fresh shared folder for one test and the files of one, written in JSON by hand.
#include "platform/foundation/files/GroupContainers.h"

#include "support/ManualClock.h"
#include "support/TemporaryFolder.h"

#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace larkspin::testing {

// A fresh shared folder for one test, removed afterwards.
class SharedFolder : public TemporaryFolder {
public:
    SharedFolder() : TemporaryFolder("larkspin-shared") {}
    platform::FixedGroupContainer containers() const {
        return platform::FixedGroupContainer(path());
    }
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
