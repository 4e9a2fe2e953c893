/*
 * Holds the table of the program's commands, one entry each, in the order CommandLine adds them to
 * the parser, which is also the order --help, the man page and the completions list them. Each
 * entry pairs a name and a help line with the setup function that adds that command's options and
 * returns its runner, plus example lines and an optional paragraph for the help footer.
 * CommandLine compares entries by address, and commandNamed returns pointers into the table, so
 * each entry must keep its place for the whole run.
 */
#include "cli/Command.h"

// One function per command, each in commands/NAME.cpp.
std::function<Exit(Context&)> setupGallery(CLI::App&);
std::function<Exit(Context&)> setupTimeline(CLI::App&);
std::function<Exit(Context&)> setupEntry(CLI::App&);
std::function<Exit(Context&)> setupPlaceholder(CLI::App&);
std::function<Exit(Context&)> setupPlaces(CLI::App&);
std::function<Exit(Context&)> setupLink(CLI::App&);
std::function<Exit(Context&)> setupTick(CLI::App&);
std::function<Exit(Context&)> setupRender(CLI::App&);
std::function<Exit(Context&)> setupCheck(CLI::App&);
std::function<Exit(Context&)> setupServe(CLI::App&);
std::function<Exit(Context&)> setupDemoFolder(CLI::App&);

// Builds the table on the first call and returns the same static vector after that, so pointers to
// its entries stay valid until the program ends. The help command is not in it: CommandLine::build
// adds that one itself, so commandNamed does not find it.
const std::vector<Command>& commands() {
    // Examples are written without the program's name, which examplesText puts before each; an
    // entry with no fifth member, such as gallery, leaves details null, and its help shows no
    // extra paragraph.
    static const std::vector<Command> table = {
        {"gallery",
         "The widgets in bundle order, with names, descriptions and families",
         setupGallery,
         {"gallery", "--locale de_DE gallery"}},
        {"timeline",
         "What a widget's provider answers to a timeline request",
         setupTimeline,
         {"timeline today", "timeline today --place list:work --dates",
          "--now 2026-12-12T10:00:00+01:00 --tz Europe/Berlin timeline comingUp --explain"},
         "KIND is today, comingUp or actions, or the whole kind string. The answer is streamed: "
         "the snapshot summary stands once at the top level, then the entries."},
        {"entry",
         "The provider's snapshot answer: one entry",
         setupEntry,
         {"entry today", "entry today --place list:work", "entry comingUp --preview --json"}},
        {"placeholder",
         "The placeholder entry",
         setupPlaceholder,
         {"placeholder", "--locale de_DE placeholder"}},
        {"places",
         "The choices of the Today widget's list picker",
         setupPlaces,
         {"places", "places --ids list:work,list:inbox"}},
        {"link",
         "A deep link into the host app",
         setupLink,
         {"link reminders --key k --place list:work", "link event --key k --event e-1",
          "link note --key k"},
         "Actions: reminders (a list, with --place), event (a meeting, with --event), meetings "
         "(the calendar), meeting (a new meeting), note (a new note), ramble (a new ramble). "
         "Exit 1 and nothing on stdout when the parts form no URL."},
        {"tick",
         "Ticks a reminder (or undoes a fresh tick) as the tick button does",
         setupTick,
         {"tick r-rent", "--folder ~/demo tick r-milk"},
         "A tick undone within 3 seconds of being made is taken back. An id that no reminder "
         "has is ticked all the same, with a warning offering the closest ids. Exit 1 when "
         "nothing was recorded (no shared folder, ticks.json not written)."},
        {"render",
         "Draws a widget's entry (PNG, SVG) or prints its view tree",
         setupRender,
         {"render today --family small --out today.png",
          "render comingUp --family medium --scheme dark --out - > coming.png",
          "render --all --family small --scheme dark --out-dir pictures"},
         "One of --out FILE.png|FILE.svg (- for a PNG on stdout), --tree, or --all with --out-dir "
         "says what to make. --all draws every widget at every family in light and dark; "
         "--family and --scheme narrow it down."},
        {"check",
         "Says whether each shared file is used, and exactly why not",
         setupCheck,
         {"check", "--folder ~/demo check --json"},
         "Exit 1 when a present file is not used, or when the shared folder does not exist."},
        {"serve",
         "The live widgets in a browser",
         setupServe,
         {"serve --demo", "serve --port 0 --folder ~/demo"}},
        {"demo-folder",
         "Writes an example shared folder, as the host app would",
         setupDemoFolder,
         {"demo-folder ~/demo", "demo-folder ~/demo --force"},
         "It refuses to write over a folder's widgets.json, done.json, ticks.json or key.txt "
         "unless --force is given."},
    };
    return table;
}
