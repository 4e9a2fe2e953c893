#include "Command.h"

#include <iostream>

// Not built yet: replaced by the command's real front.
std::function<Exit(Context&)> setupPlaceholder(CLI::App&) {
    return [](Context&) {
        std::cerr << "error: placeholder is not built yet\n";
        return Exit::Usage;
    };
}
