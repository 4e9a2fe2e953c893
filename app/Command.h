#pragma once
#include "Context.h"
#include "Exit.h"

#include <CLI/CLI.hpp>
#include <functional>

// A command of the program: its name, one line of help, and how it sets up its subcommand.
// `setup` adds the command's own options to `sub` and returns what runs it once the line is parsed.
struct Command {
    const char* name;
    const char* help;
    std::function<std::function<Exit(Context&)>(CLI::App& sub)> setup;
};

const std::vector<Command>& commands();
