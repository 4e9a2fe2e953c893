#include "preview/DesktopSchedule.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace preview {
namespace {

// The follower looks at the clock at least this often, so that a clock set by hand is noticed.
constexpr double longestSleepSeconds = 1;

} // namespace

DesktopSchedule::~DesktopSchedule() {
    stop();
}

void DesktopSchedule::start(const std::optional<std::filesystem::path>& folder,
                            FolderChanged changed, std::function<void()> everyWake) {
    everyWake_ = std::move(everyWake);
    if (folder) {
        watcher_ = std::make_unique<platform::FolderWatcher>(*folder, std::move(changed));
        if (!watcher_->watching())
            std::cerr << "warning: cannot watch the shared folder; the widgets reload only on "
                         "their own schedule\n";
    }
    thread_ = std::thread([this] { followClock(); });
}

void DesktopSchedule::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    watcher_.reset();
}

void DesktopSchedule::poke() {
    {
        std::lock_guard lock(mutex_);
        poked_ = true;
    }
    wake_.notify_all();
}

// The host itself decides which entry shows and when to ask again (atEnd); this only wakes it.
void DesktopSchedule::followClock() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        poked_ = false;
        lock.unlock();
        host_.update();
        if (everyWake_) everyWake_();
        double sleep = longestSleepSeconds;
        if (std::optional<platform::Instant> next = host_.nextChange())
            sleep = std::min(sleep, clock_.realSecondsUntil(*next));
        sleep = std::max(sleep, 0.002);
        lock.lock();
        wake_.wait_for(lock, std::chrono::duration<double>(sleep),
                       [this] { return stopping_ || poked_; });
    }
}

} // namespace preview
