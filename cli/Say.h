#pragma once
#include "cli/Exit.h"

#include <string>
#include <string_view>

// Every message for people starts the same way: "error: COMMAND: what, naming the value" and a
// line "hint: what to do about it"; warnings and notes are one line each.
Exit usageError(std::string_view command, std::string_view what, std::string_view hint);
// The answer is "no" (Exit::No), said as an error.
Exit refusal(std::string_view command, std::string_view what, std::string_view hint);
// The command could not do what was asked (Exit::Failed).
Exit failure(std::string_view command, std::string_view what, std::string_view hint);
void warning(std::string_view command, std::string_view what);

// 'value', for naming a value inside a message.
std::string inQuotes(std::string_view value);
