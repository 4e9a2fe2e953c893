/*
 * Starts xdg-open on a URL with its standard input read from /dev/null and its standard output and
 * error both sent into one pipe. A detached thread then takes the read end, collects the output
 * through drain, waits for the process to end and passes status and output to `finished`.
 */
#include "platform/foundation/system/DesktopOpener.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// Most an opener's output is kept; the rest is read and dropped, so that it never blocks.
constexpr std::size_t keptOutput = 4096;

std::string drain(int fd) {
    std::string output;
    char buffer[512];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // Appends only up to the cap: with 4000 bytes kept and 512 read, 96 are kept; after that
        // the minimum is 0 and the reads only empty the pipe.
        output.append(buffer,
                      std::min(std::size_t(got), keptOutput - std::min(keptOutput, output.size())));
    }
    ::close(fd);
    return output;
}

} // namespace

bool openOnDesktop(const std::string& url, std::function<void(const OpenerOutcome&)> finished) {
    int pipe[2];
    // O_CLOEXEC keeps both pipe ends out of the child, except for the copies that dup2 makes as
    // its fds 1 and 2.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp looks the program up in PATH and reports failure as a returned error number.
    int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        return false;
    }
    // Reads the opener's output and reaps it when it is done, so that it leaves no zombie.
    std::thread([pid, output = pipe[0], finished = std::move(finished)] {
        OpenerOutcome outcome;
        outcome.output = drain(output);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // An opener ended by a signal reports -1.
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (finished) finished(outcome);
    }).detach();
    return true;
}

} // namespace platform
