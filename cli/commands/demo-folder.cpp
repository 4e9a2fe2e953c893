#include "cli/Command.h"
#include "cli/DemoFolder.h"
#include "cli/Say.h"

#include <iostream>

namespace {

struct DemoFolderOptions {
    std::string folder;
    bool force = false;
};

// The first shared file already in the folder, which the demo would write over.
std::optional<std::string> sharedFileIn(const std::filesystem::path& folder) {
    for (const char* file : {"widgets.json", "done.json", "ticks.json", "key.txt"}) {
        std::error_code error;
        if (std::filesystem::symlink_status(folder / file, error).type() !=
            std::filesystem::file_type::not_found)
            return file;
    }
    return std::nullopt;
}

} // namespace

// Writes an example shared folder, as the host app would, with every time relative to now.
// A folder that already holds shared files is someone's data: it is kept unless --force says so.
std::function<Exit(Context&)> setupDemoFolder(CLI::App& sub) {
    auto options = std::make_shared<DemoFolderOptions>();
    sub.add_option("DIR", options->folder, "The folder to write (made when missing)")->required();
    sub.add_flag("--force", options->force, "Write over the shared files the folder already holds");
    return [options](Context& context) {
        std::filesystem::path folder(options->folder);
        std::error_code error;
        auto type = std::filesystem::status(folder, error).type();
        if (type != std::filesystem::file_type::not_found &&
            type != std::filesystem::file_type::directory)
            return failure("demo-folder", "not a folder: " + folder.string() + " is a file",
                           "give the folder to write, e.g. larkspin-widgets demo-folder ~/demo");
        if (!options->force) {
            if (auto file = sharedFileIn(folder))
                return failure("demo-folder",
                               "the folder already holds " + *file + ": " +
                                   (folder / *file).string(),
                               "give an empty folder, or --force to write over its shared files");
        }
        std::string problem;
        if (!writeDemoFolder(folder, context.clock->now(), context.locality, &problem)) {
            std::cerr << "error: demo-folder: " << problem << "\n";
            return Exit::Failed;
        }
        std::cerr << "wrote widgets.json, done.json and key.txt to " << folder.string() << "\n";
        return Exit::Done;
    };
}
