#include "platform/foundation/FolderWatcher.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr uint32_t folderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                  IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB;
constexpr uint32_t parentEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
// How long the folder must stay quiet before one call reports the burst. The events watched mark
// finished writes (a rename into place, a closed file), so this only gathers the few of one
// replace; every millisecond of it is a millisecond before the preview shows the change.
constexpr int quietMilliseconds = 20;

} // namespace

FolderWatcher::FolderWatcher(std::filesystem::path folder, Changed changed)
    : folder_(std::move(folder)), changed_(std::move(changed)) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) return;
    if (pipe2(wakeup_, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(inotify_);
        inotify_ = -1;
        return;
    }
    std::filesystem::path parent = folder_.parent_path();
    if (!parent.empty())
        parentWatch_ = inotify_add_watch(inotify_, parent.c_str(), parentEvents | IN_ONLYDIR);
    watchFolder();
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

void FolderWatcher::watchFolder() {
    // Adding a watch twice for the same folder returns the same descriptor, so this is safe to
    // repeat whenever the parent reports the folder's name.
    folderWatch_ = inotify_add_watch(inotify_, folder_.c_str(), folderEvents | IN_ONLYDIR);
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
        while ((length = read(inotify_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + length;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                p += sizeof(inotify_event) + event->len;
                if (event->wd == parentWatch_) {
                    if (event->len == 0 || folder_.filename() != event->name) continue;
                    if (event->mask & (IN_CREATE | IN_MOVED_TO)) watchFolder();
                    names.insert("");
                } else if (event->wd == folderWatch_) {
                    if (event->mask & IN_IGNORED) folderWatch_ = -1;
                    names.insert(event->len ? std::string(event->name) : std::string());
                }
            }
        }
    }
}

} // namespace platform
