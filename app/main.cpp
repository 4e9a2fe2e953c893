#include "Command.h"
#include "Context.h"

#include <iostream>

namespace {

void addGlobals(CLI::App& app, Globals& globals) {
    app.add_option("--folder", globals.folder,
                   "The shared folder, in place of the app-group container");
    app.add_flag("--no-folder", globals.noFolder,
                 "Behave as if the platform gave no shared folder");
    app.add_option("--now", globals.now, "The clock: ms since 1970 or ISO 8601 with an offset");
    app.add_option("--tz", globals.tz,
                   "IANA time zone of the calendar (default TZ, else the system's)");
    app.add_option("--locale", globals.locale,
                   "Locale of date formats and strings (default from LC_ALL, LANG)");
    app.add_option("--direction", globals.direction,
                   "Layout direction, ltr or rtl (default from the locale)");
}

// The first word of the command line that is not an option or a global option's value: the command.
std::string commandWord(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        if (word == "--folder" || word == "--now" || word == "--tz" || word == "--locale" ||
            word == "--direction") {
            ++i;
            continue;
        }
        if (!word.starts_with("-")) return std::string(word);
    }
    return {};
}

bool knownCommand(const std::string& name) {
    for (const Command& command : commands())
        if (name == command.name) return true;
    return false;
}

} // namespace

// Set in the program that forwards the drawing commands (Forward.cpp); nothing to do in the other.
void rememberArguments(int argc, char** argv) __attribute__((weak));

int main(int argc, char** argv) {
    if (rememberArguments) rememberArguments(argc, argv);
    CLI::App app{"Shows, draws, checks and hosts the Larkspin desktop widgets.",
                 "larkspin-widgets"};
    app.require_subcommand(1);
    Globals globals;
    addGlobals(app, globals);
    std::function<Exit(Context&)> run;
    for (const Command& command : commands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.help);
        sub->fallthrough(); // global options may stand after the command too
        auto handler = command.setup(*sub);
        sub->callback([&run, handler] { run = handler; });
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        std::string word = commandWord(argc, argv);
        if (!word.empty() && !knownCommand(word)) what = "unknown command: " + word;
        std::cerr << "error: " << what.substr(0, what.find('\n')) << "\n"
                  << "hint: larkspin-widgets --help, or larkspin-widgets COMMAND --help\n";
        return int(Exit::Usage);
    }
    if (globals.folder.size() && globals.noFolder) {
        std::cerr << "error: --folder and --no-folder exclude each other\nhint: give one of them\n";
        return int(Exit::Usage);
    }
    auto context = Context::make(globals);
    if (!context) return int(Exit::Usage);
    return int(run(*context));
}
