#include "Command.h"

#include <iostream>

// Not built yet: replaced by the command's real front.
std::function<Exit(Context&)> setupTimeline(CLI::App&) {
    return [](Context&) {
        std::cerr << "error: timeline is not built yet\n";
        return Exit::Usage;
    };
}
