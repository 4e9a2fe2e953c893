// larkspin-measure COMMAND [ARGUMENTS...]: runs the command as a process of its own, its output
// thrown away, and prints its wall seconds, processor seconds and peak resident KiB. A small
// launcher of its own, because the kernel counts into a child's peak the memory of the process it
// was forked from: from a Python or a shell, that memory would be part of every figure.
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: larkspin-measure COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    timespec start{}, end{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = ::fork();
    if (child == 0) {
        int sink = ::open("/dev/null", O_WRONLY);
        ::dup2(sink, 1);
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return 1;
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    const double wall =
        double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    const double processor = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%.9f %.6f %ld\n", wall, processor, usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
