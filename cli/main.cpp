/*
 * Builds the command line with the global options, answers --generate, parses the words, then
 * makes a Context from the globals and runs the chosen command, whose Exit becomes the process's
 * status. Each step that can end the program returns its own status early.
 */
#include "cli/CommandLine.h"
#include "cli/Context.h"
#include "cli/Documents.h"
#include "output/Output.h"

#include <iostream>

namespace {

void addGlobals(CLI::App& app, Globals& globals) {
    app.add_option("--folder", globals.folder,
                   "The shared folder, in place of the app-group container")
        ->type_name("DIR");
    app.add_flag("--no-folder", globals.noFolder,
                 "Behave as if the platform gave no shared folder");
    app.add_option("--now", globals.now, "The clock: ms since 1970 or ISO 8601 with an offset")
        ->type_name("TIME");
    app.add_option("--tz", globals.tz,
                   "IANA time zone of the calendar (default TZ, else the system's)")
        ->type_name("ZONE");
    app.add_option("--locale", globals.locale,
                   "Locale of date formats and strings (default from LC_ALL, LANG)")
        ->type_name("ID");
    app.add_option("--direction", globals.direction,
                   "Layout direction, ltr or rtl (default from the locale)")
        ->type_name("ltr|rtl");
    app.add_flag("--json", globals.json, "JSON on stdout even on a terminal (no table)");
}

} // namespace

// Set in the program that forwards the drawing commands (Forward.cpp); nothing to do in the other.
void rememberArguments(const std::vector<std::string>& words) __attribute__((weak));

int main(int argc, char** argv) {
    const std::vector<std::string> given(argv + 1, argv + argc);
    CommandLine line(addGlobals, given);
    std::vector<std::string> words = line.withHelpAsOption(given);
    // Exactly two words, "--generate NAME", print that document; setUpAll first registers every
    // command so the document covers them all.
    if (words.size() == 2 && words[0] == "--generate") {
        line.setUpAll();
        return printDocument(line.app(), words[1]);
    }
    // The declaration is weak, so in the program without Forward.cpp its address is null and the
    // call is skipped.
    if (rememberArguments) rememberArguments(words);
    // A value here means parsing already settled the outcome and is the exit status; none means a
    // command is to run.
    if (auto done = line.parse(words)) return int(*done);
    askForJson(line.globals().json);
    auto context = Context::make(line.globals());
    // A context that cannot be made ends as a usage error.
    if (!context) return int(Exit::Usage);
    return int(line.run(*context));
}
