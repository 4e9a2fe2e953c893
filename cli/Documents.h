#pragma once
#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

// What is written from the parser itself, so it always says what the parser does: the man page
// (roff) and the completion scripts of bash, zsh and fish.
std::string manPage(const CLI::App& app);
std::string bashCompletion(const CLI::App& app);
std::string zshCompletion(const CLI::App& app);
std::string fishCompletion(const CLI::App& app);

// `--generate man|bash|zsh|fish`, for the build: the document on stdout; 0, or 2 for an unknown
// one.
int printDocument(const CLI::App& app, std::string_view kind);
