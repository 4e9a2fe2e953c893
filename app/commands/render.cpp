#include "Command.h"

#include <iostream>

// Not built yet: replaced by the command's real front.
std::function<Exit(Context&)> setupRender(CLI::App&) {
    return [](Context&) {
        std::cerr << "error: render is not built yet\n";
        return Exit::Usage;
    };
}
