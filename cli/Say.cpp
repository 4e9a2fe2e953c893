/*
 * Writes every message for people to standard error in one shape, "level: command: what", with an
 * optional hint line. The error helpers share usageError's printing and differ only in the exit
 * code they return.
 */
#include "cli/Say.h"

#include <iostream>

namespace {

void say(const char* level, std::string_view command, std::string_view what) {
    std::cerr << level << ": ";
    // An empty command leaves that part out, giving "error: what".
    if (!command.empty()) std::cerr << command << ": ";
    std::cerr << what << "\n";
}

} // namespace

Exit usageError(std::string_view command, std::string_view what, std::string_view hint) {
    say("error", command, what);
    if (!hint.empty()) std::cerr << "hint: " << hint << "\n";
    return Exit::Usage;
}

Exit refusal(std::string_view command, std::string_view what, std::string_view hint) {
    // Its Exit::Usage result is dropped; only the printing is reused, and the code becomes
    // Exit::No.
    usageError(command, what, hint);
    return Exit::No;
}

Exit failure(std::string_view command, std::string_view what, std::string_view hint) {
    usageError(command, what, hint);
    return Exit::Failed;
}

void warning(std::string_view command, std::string_view what) {
    say("warning", command, what);
}

std::string inQuotes(std::string_view value) {
    return "'" + std::string(value) + "'";
}
