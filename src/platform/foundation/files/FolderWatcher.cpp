#include "platform/foundation/files/FolderWatcher.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

constexpr uint32_t folderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                  IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB;
constexpr uint32_t ancestorEvents =
    IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF;
// Re-arming looks again when the path grew while it armed; a path made faster than that, deeper
// than this, is found at the next event.
constexpr int armAttempts = 8;
// How long the folder must stay quiet before one call reports the burst. The events watched mark
// finished writes (a rename into place, a closed file), so this only gathers the few of one
// replace; every millisecond of it is a millisecond before the preview shows the change.
constexpr int quietMilliseconds = 20;

} // namespace

FolderWatcher::FolderWatcher(std::filesystem::path folder, Changed changed)
    : folder_(std::move(folder)), changed_(std::move(changed)) {
    // The path is taken apart toward the root: "a/b/" and "a/./b" must name the same steps.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder_, error);
    if (!error) folder_ = absolute.lexically_normal();
    if (!folder_.has_filename()) folder_ = folder_.parent_path();
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) return;
    if (pipe2(wakeup_, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(inotify_);
        inotify_ = -1;
        return;
    }
    arm();
    thread_ = std::thread([this] { run(); });
}

FolderWatcher::~FolderWatcher() {
    if (thread_.joinable()) {
        char byte = 1;
        (void)!write(wakeup_[1], &byte, 1);
        thread_.join();
    }
    for (int fd : {inotify_, wakeup_[0], wakeup_[1]})
        if (fd >= 0) close(fd);
}

void FolderWatcher::arm() {
    for (int* watch : {&folderWatch_, &ancestorWatch_}) {
        if (*watch >= 0) inotify_rm_watch(inotify_, *watch);
        *watch = -1;
    }
    for (int attempt = 1;; ++attempt) {
        folderWatch_ = inotify_add_watch(inotify_, folder_.c_str(), folderEvents | IN_ONLYDIR);
        // The parent when the folder is there (to see it go), else the nearest that is.
        std::filesystem::path toward = folder_;
        std::filesystem::path ancestor = folder_.parent_path();
        for (;;) {
            ancestorWatch_ =
                inotify_add_watch(inotify_, ancestor.c_str(), ancestorEvents | IN_ONLYDIR);
            if (ancestorWatch_ >= 0 || ancestor == ancestor.root_path()) break;
            toward = ancestor;
            ancestor = ancestor.parent_path();
        }
        towardFolder_ = toward.filename().string();
        // A step of the path made between the two watches would go unseen: look once more.
        std::error_code error;
        if (folderWatch_ >= 0 || attempt == armAttempts ||
            !std::filesystem::is_directory(toward, error))
            return;
        for (int* watch : {&folderWatch_, &ancestorWatch_})
            if (*watch >= 0) inotify_rm_watch(inotify_, std::exchange(*watch, -1));
    }
}

bool FolderWatcher::movesThePath(int watch, std::uint32_t mask, std::string_view name) const {
    constexpr std::uint32_t gone = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF;
    // Events were lost: anything may have moved.
    if (mask & IN_Q_OVERFLOW) return true;
    if (watch == folderWatch_) return mask & gone;
    if (watch != ancestorWatch_) return false;
    return (mask & gone) || (!name.empty() && name == towardFolder_);
}

void FolderWatcher::run() {
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    std::set<std::string> names; // changed since the last call
    for (;;) {
        const bool pending = !names.empty();
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {wakeup_[0], POLLIN, 0}};
        int ready = poll(fds, 2, pending ? quietMilliseconds : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN)) return;
        if (ready == 0) { // quiet again: report the burst
            changed_(names);
            names.clear();
            continue;
        }
        ssize_t length;
        bool rearm = false;
        while ((length = read(inotify_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + length;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                p += sizeof(inotify_event) + event->len;
                std::string_view name = event->len ? event->name : "";
                if (movesThePath(event->wd, event->mask, name)) {
                    rearm = true;
                    names.insert("");
                } else if (event->wd == folderWatch_) {
                    names.insert(std::string(name));
                }
            }
        }
        // After the whole batch: events still queued for the old watches are then ignored.
        if (rearm) arm();
    }
}

} // namespace platform
