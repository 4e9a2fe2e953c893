#include "Command.h"

#include <iostream>

// Not built yet: replaced by the command's real front.
std::function<Exit(Context&)> setupCheck(CLI::App&) {
    return [](Context&) {
        std::cerr << "error: check is not built yet\n";
        return Exit::Usage;
    };
}
