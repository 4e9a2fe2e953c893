/*
 * Keeps the --json choice, and asks once whether standard output is a terminal: tables only on a
 * terminal without --json, indented JSON on any terminal.
 */
#include "output/Output.h"

#include <unistd.h>

namespace {

bool& asked() {
    static bool json = false;
    return json;
}

bool terminal() {
    static const bool is = ::isatty(STDOUT_FILENO) == 1;
    return is;
}

} // namespace

void askForJson(bool json) {
    asked() = json;
}

bool jsonAsked() {
    return asked();
}

bool forPeople() {
    return terminal() && !asked();
}

bool outputIsTerminal() {
    return terminal();
}

bool prettyJson() {
    return terminal();
}
