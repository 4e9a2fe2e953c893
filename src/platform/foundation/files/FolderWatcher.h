#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

// Calls back when anything in one folder changes: a file written, replaced, created or removed,
// or the folder itself removed or made again. Bursts of changes (an atomic replace is several)
// come as one call once the folder has been quiet for a moment, with the names that changed
// ("" for the folder itself). The callback runs on the watcher's own thread. A folder that does
// not exist (or whose parents do not) is watched for from its nearest existing ancestor, step by
// step down as the path comes back, however often it goes and returns.
class FolderWatcher {
public:
    using Changed = std::function<void(const std::set<std::string>& names)>;
    FolderWatcher(std::filesystem::path folder, Changed changed);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // False when the system gave no means to watch (the callback will then never run).
    bool watching() const { return inotify_ >= 0; }

private:
    void run();
    // Watches the folder when it exists and its nearest existing ancestor, dropping the watches
    // of before.
    void arm();
    // True when the event changes what must be watched: the path toward the folder came or went.
    bool movesThePath(int watch, std::uint32_t mask, std::string_view name) const;

    std::filesystem::path folder_;
    Changed changed_;
    int inotify_ = -1;
    int wakeup_[2] = {-1, -1};
    int folderWatch_ = -1;
    int ancestorWatch_ = -1;
    std::string towardFolder_; // the name in the watched ancestor that leads to the folder
    std::thread thread_;
};

} // namespace platform
