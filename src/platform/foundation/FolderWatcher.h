#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace platform {

// Calls back when anything in one folder changes: a file written, replaced, created or removed,
// or the folder itself removed or made again. Bursts of changes (an atomic replace is several)
// come as one call once the folder has been quiet for a moment. The callback runs on the
// watcher's own thread. A folder that does not exist yet is watched for from its parent.
class FolderWatcher {
public:
    FolderWatcher(std::filesystem::path folder, std::function<void()> changed);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // False when the system gave no means to watch (the callback will then never run).
    bool watching() const { return inotify_ >= 0; }

private:
    void run();
    void watchFolder();

    std::filesystem::path folder_;
    std::function<void()> changed_;
    int inotify_ = -1;
    int wakeup_[2] = {-1, -1};
    int folderWatch_ = -1;
    int parentWatch_ = -1;
    std::thread thread_;
};

} // namespace platform
