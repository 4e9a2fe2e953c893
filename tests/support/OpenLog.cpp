// Preloaded into the program by the tests that count how often it opens each file: every path
// given to open, openat or fopen is appended as a line to the file named by LARKSPIN_OPEN_LOG.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Does nothing when LARKSPIN_OPEN_LOG is unset or the path is null. The log file is opened,
// written and closed again for each path, so every path becomes its own appended line and no
// descriptor stays open between calls.
void logPath(const char* path) {
    const char* log = std::getenv("LARKSPIN_OPEN_LOG");
    if (!log || !path) return;
    // Raw system calls: the log's own open must not come back here.
    long fd = ::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // snprintf returns the full length even when it cuts the text short. A line is written only if
    // it fits whole: a path of 4095 bytes or more writes zero bytes rather than a cut-off line.
    char line[4096];
    int length = std::snprintf(line, sizeof line, "%s\n", path);
    if (length > 0) ::syscall(SYS_write, fd, line, std::size_t(length) < sizeof line ? length : 0);
    ::syscall(SYS_close, fd);
}

// Finds the next definition of the symbol after this library in lookup order, which is the real
// function being wrapped. The lookup runs again on every call, since nothing caches it.
template <class Function> Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The mode argument is read only when the flags say one was passed. That is the case for O_CREAT,
// or for O_TMPFILE, whose value shares bits with O_DIRECTORY and so is tested with all its bits
// set rather than any. In every other case 0 is passed on.
mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int))
                                                                 : 0;
}

} // namespace

extern "C" {

// Each wrapper reads the optional mode before logging, then calls the real function of the same
// name. The mode is always passed on, so a call without O_CREAT forwards a 0 that the real
// function does not read.
#define LARKSPIN_OPEN(name)                                                                        \
    int name(const char* path, int flags, ...) {                                                   \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        mode_t mode = modeOf(flags, arguments);                                                    \
        va_end(arguments);                                                                         \
        logPath(path);                                                                             \
        return next<int (*)(const char*, int, ...)>(#name)(path, flags, mode);                     \
    }
#define LARKSPIN_OPENAT(name)                                                                      \
    int name(int folder, const char* path, int flags, ...) {                                       \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        mode_t mode = modeOf(flags, arguments);                                                    \
        va_end(arguments);                                                                         \
        logPath(path);                                                                             \
        return next<int (*)(int, const char*, int, ...)>(#name)(folder, path, flags, mode);        \
    }
// Neither fopen form takes variadic arguments, so these wrappers log the path and forward both
// arguments unchanged.
#define LARKSPIN_FOPEN(name)                                                                       \
    FILE* name(const char* path, const char* mode) {                                               \
        logPath(path);                                                                             \
        return next<FILE* (*)(const char*, const char*)>(#name)(path, mode);                       \
    }

LARKSPIN_OPEN(open)
LARKSPIN_OPEN(open64)
LARKSPIN_OPENAT(openat)
LARKSPIN_OPENAT(openat64)
LARKSPIN_FOPEN(fopen)
LARKSPIN_FOPEN(fopen64)

int __open_2(const char* path, int flags) {
    // This fortified entry point takes no mode, so only the path and flags are passed on to the
    // real one.
    logPath(path);
    return next<int (*)(const char*, int)>("__open_2")(path, flags);
}
}
