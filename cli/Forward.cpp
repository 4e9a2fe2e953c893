#include "cli/Command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

// The commands that draw (Cairo, Pango) or serve (an HTTP server with its TLS library) live in a
// second program beside this one. Keeping them out of this one keeps every other command, and so
// the extension's own path from a timeline request to its entries, free of those libraries: they
// would cost several megabytes of memory just by being loaded.

namespace {

std::vector<std::string>& originalArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

std::function<Exit(Context&)> forwarder(CLI::App& sub) {
    // Every later word, --help included, is the drawing program's to read.
    sub.prefix_command();
    sub.allow_extras();
    sub.fallthrough(false);
    sub.set_help_flag();
    return [](Context&) {
        std::error_code ec;
        auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        auto program = self.parent_path() / "larkspin-widgets-draw";
        std::string name = program.string();
        std::vector<char*> argv{name.data()};
        for (std::string& argument : originalArguments())
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        std::cerr << "error: cannot start " << program.string() << ": " << std::strerror(errno)
                  << "\nhint: build it with the rest (scripts/build)\n";
        return Exit::Failed;
    };
}

} // namespace

void rememberArguments(const std::vector<std::string>& words) {
    originalArguments() = words;
}

std::function<Exit(Context&)> setupRender(CLI::App& sub) {
    return forwarder(sub);
}

std::function<Exit(Context&)> setupServe(CLI::App& sub) {
    return forwarder(sub);
}
