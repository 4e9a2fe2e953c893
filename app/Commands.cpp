#include "Command.h"

// One function per command, each in commands/NAME.cpp.
std::function<Exit(Context&)> setupGallery(CLI::App&);
std::function<Exit(Context&)> setupTimeline(CLI::App&);
std::function<Exit(Context&)> setupEntry(CLI::App&);
std::function<Exit(Context&)> setupPlaceholder(CLI::App&);
std::function<Exit(Context&)> setupPlaces(CLI::App&);
std::function<Exit(Context&)> setupLink(CLI::App&);
std::function<Exit(Context&)> setupTick(CLI::App&);
std::function<Exit(Context&)> setupRender(CLI::App&);
std::function<Exit(Context&)> setupCheck(CLI::App&);
std::function<Exit(Context&)> setupServe(CLI::App&);
std::function<Exit(Context&)> setupDemoFolder(CLI::App&);

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"gallery", "The widgets in bundle order, with names, descriptions and families", setupGallery},
        {"timeline", "What a widget's provider answers to a timeline request", setupTimeline},
        {"entry", "The provider's snapshot answer: one entry", setupEntry},
        {"placeholder", "The placeholder entry", setupPlaceholder},
        {"places", "The choices of the Today widget's list picker", setupPlaces},
        {"link", "A deep link into the host app", setupLink},
        {"tick", "Ticks a reminder (or undoes a fresh tick) as the tick button does", setupTick},
        {"render", "Draws a widget's entry (PNG, SVG) or prints its view tree", setupRender},
        {"check", "Says whether each shared file is used, and exactly why not", setupCheck},
        {"serve", "The live widgets in a browser", setupServe},
        {"demo-folder", "Writes an example shared folder, as the host app would", setupDemoFolder},
    };
    return table;
}
