#include "Command.h"
#include "DemoFolder.h"

#include <iostream>

// Writes an example shared folder, as the host app would, with every time relative to now.
std::function<Exit(Context&)> setupDemoFolder(CLI::App& sub) {
    auto folder = std::make_shared<std::string>();
    sub.add_option("DIR", *folder, "The folder to write (made when missing)")->required();
    return [folder](Context& context) {
        std::string problem;
        if (!writeDemoFolder(*folder, context.clock->now(), context.region, &problem)) {
            std::cerr << "error: demo-folder: " << problem << "\n";
            return Exit::No;
        }
        std::cerr << "wrote widgets.json, done.json and key.txt to "
                  << std::filesystem::path(*folder).string() << "\n";
        return Exit::Done;
    };
}
