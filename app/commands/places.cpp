#include "Command.h"

#include <iostream>

// Not built yet: replaced by the command's real front.
std::function<Exit(Context&)> setupPlaces(CLI::App&) {
    return [](Context&) {
        std::cerr << "error: places is not built yet\n";
        return Exit::Usage;
    };
}
