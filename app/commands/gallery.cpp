#include "Command.h"

#include <iostream>

// Not built yet: replaced by the command's real front.
std::function<Exit(Context&)> setupGallery(CLI::App&) {
    return [](Context&) {
        std::cerr << "error: gallery is not built yet\n";
        return Exit::Usage;
    };
}
