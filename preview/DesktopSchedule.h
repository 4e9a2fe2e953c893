#pragma once
#include "platform/foundation/files/FolderWatcher.h"
#include "platform/foundation/time/SettableClock.h"
#include "platform/host/WidgetHost.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace preview {

// What keeps the desktop moving on its own: a thread that brings the host up to the clock
// whenever the next entry's date comes, and a watcher of the shared folder.
class DesktopSchedule {
public:
    using FolderChanged = std::function<void(const std::set<std::string>& names)>;

    DesktopSchedule(platform::SettableClock& clock, platform::WidgetHost& host)
        : clock_(clock), host_(host) {}
    ~DesktopSchedule();
    DesktopSchedule(const DesktopSchedule&) = delete;
    DesktopSchedule& operator=(const DesktopSchedule&) = delete;

    // Starts following the clock and, when there is one, the folder; `changed` runs on the
    // watcher's thread with the names that changed, `everyWake` (at least once a second) on the
    // follower's.
    void start(const std::optional<std::filesystem::path>& folder, FolderChanged changed,
               std::function<void()> everyWake = {});
    // Wakes the clock follower now: the clock or a timeline changed.
    void poke();
    // Stops both; safe to call twice.
    void stop();
    // True when changes of the folder are seen as they happen.
    bool watching() const { return watcher_ && watcher_->watching(); }

private:
    void followClock();

    platform::SettableClock& clock_;
    platform::WidgetHost& host_;
    std::function<void()> everyWake_;
    std::unique_ptr<platform::FolderWatcher> watcher_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool poked_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace preview
