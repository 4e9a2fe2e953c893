#pragma once
#include "cli/Context.h"
#include "cli/Exit.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <vector>

// A command of the program: its name, one line of help, how it sets up its subcommand, and what
// its --help, the man page and the completions show besides the options.
// `setup` adds the command's own options to `sub` and returns what runs it once the line is parsed.
// An option's value is named by its type name: "small|medium|large" lists the choices (the
// completions offer them); a plain "TEXT" or "INT" is shown as the option's own name.
struct Command {
    const char* name;
    const char* help;
    std::function<std::function<Exit(Context&)>(CLI::App& sub)> setup;
    std::vector<const char*> examples; // command lines after the program's name
    const char* details = nullptr;     // a paragraph more, when the options do not say it all
};

const std::vector<Command>& commands();
