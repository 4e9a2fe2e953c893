/*
 * Builds the whole roff manual page as one string from the CLI11 app tree, plus the details and
 * examples looked up per command by name. manPage writes the header and global options, then for
 * each visible command its synopsis, description, positional arguments, own options, details and
 * examples, and ends with fixed sections on exit status, environment and files. Program text
 * passes through roff so that hyphens, backslashes and leading dots print as written rather than
 * acting as roff commands.
 */
#include "cli/CommandLine.h"
#include "cli/Documents.h"

#include <sstream>

#ifndef LARKSPIN_VERSION
// Printed in the .TH header line; a build that defines no LARKSPIN_VERSION gets "0" there.
#define LARKSPIN_VERSION "0"
#endif

namespace {

// Text as roff shows it: backslashes and hyphens escaped, no line starting with a control dot.
std::string roff(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        // A dot or apostrophe at a line's start would begin a roff request, so the zero-width \&
        // goes in front, e.g. ".hidden" becomes "\&.hidden"; the first character counts as a line
        // start because lineStart begins true.
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') {
            // In roff, \e prints a backslash and \- a minus sign, so "--json" becomes "\-\-json"
            // and prints as typed rather than with typographic hyphens.
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        lineStart = c == '\n';
    }
    return out;
}

void option(std::ostringstream& out, const CLI::Option& option) {
    std::string value = valueName(option);
    // .TP makes a tagged paragraph: the option name in bold, then the italic value name when
    // valueName gives one, with the description indented under it.
    out << ".TP\n\\fB" << roff(option.get_name()) << "\\fR";
    if (!value.empty()) out << " \\fI" << roff(value) << "\\fR";
    out << "\n" << roff(option.get_description()) << "\n";
}

std::string synopsis(const CLI::App& command) {
    std::string text = "larkspin-widgets " + command.get_name();
    // Required positionals appear bare and optional ones in brackets, e.g. a required KIND adds "
    // KIND" and an optional one adds " [KIND]".
    for (const CLI::Option* option : command.get_options())
        if (option->get_positional())
            text +=
                option->get_required() ? " " + option->get_name() : " [" + option->get_name() + "]";
    if (!visibleOptions(command).empty()) text += " [OPTIONS]";
    return text;
}

} // namespace

std::string manPage(const CLI::App& app) {
    std::ostringstream out;
    out << ".TH LARKSPIN\\-WIDGETS 1 \"\" \"larkspin-widgets " << LARKSPIN_VERSION
        << "\" \"User Commands\"\n"
        << ".SH NAME\nlarkspin\\-widgets \\- " << roff(app.get_description()) << "\n"
        << ".SH SYNOPSIS\n.B larkspin\\-widgets\n[\\fIGLOBAL OPTIONS\\fR] \\fICOMMAND\\fR "
           "[\\fIARGUMENTS\\fR] [\\fIOPTIONS\\fR]\n"
        << ".SH DESCRIPTION\n"
        << roff("One program for the widgets: what they show for a shared folder and why, "
                "pictures of every widget, and the live widgets in a browser. Output for "
                "machines is JSON on standard output (a table for people when standard output is "
                "a terminal, unless --json); words for people go to standard error.")
        << "\n.SH GLOBAL OPTIONS\nThey stand before or after the command.\n";
    for (const CLI::Option* global : visibleOptions(app))
        option(out, *global);
    out << ".SH COMMANDS\n";
    for (const CLI::App* command : visibleCommands(app)) {
        // The synopsis is escaped only after it is built, so its hyphens become \-; descriptions
        // get their closing full stop here.
        out << ".SS \"" << roff(synopsis(*command)) << "\"\n"
            << roff(command->get_description()) << ".\n";
        // Positionals are listed here in italics, apart from the bold options that option() writes
        // for what visibleOptions returns.
        for (const CLI::Option* positional : command->get_options()) {
            if (!positional->get_positional()) continue;
            out << ".TP\n\\fI" << roff(positional->get_name()) << "\\fR\n"
                << roff(positional->get_description()) << "\n";
        }
        for (const CLI::Option* own : visibleOptions(*command))
            option(out, *own);
        // Details and examples come from the command table, found by the CLI11 name; a command
        // with no entry gets neither section.
        const Command* entry = commandNamed(command->get_name());
        if (entry && entry->details) out << ".PP\n" << roff(entry->details) << "\n";
        if (entry && !entry->examples.empty()) {
            // .nf and .fi turn filling off, so each example keeps its own line; .RS and .RE indent
            // the block.
            out << ".PP\nExamples:\n.RS\n.nf\n";
            for (const char* example : entry->examples)
                out << roff(std::string("larkspin-widgets ") + example) << "\n";
            out << ".fi\n.RE\n";
        }
    }
    // Fixed sections follow; where text is not passed through roff, escapes such as \-\-tz are
    // written by hand.
    out << ".SH EXIT STATUS\n"
        << ".TP\n0\nDone.\n"
        << ".TP\n1\n"
        << roff("The command ran and the answer is \"no\": link formed no URL, check found a "
                "broken file, demo-folder would overwrite a shared file.")
        << "\n.TP\n2\n"
        << roff("The command line is wrong (unknown command or option, bad value): one line of "
                "reason and one of hint on standard error.")
        << "\n.SH ENVIRONMENT\n"
        << ".TP\nLARKSPIN_GROUP_CONTAINERS\n"
        << roff("Where the app-group containers are; else $XDG_DATA_HOME/larkspin/"
                "group-containers (~/.local/share/larkspin/group-containers).")
        << "\n.TP\nTZ\nThe default of \\-\\-tz.\n"
        << ".TP\nLC_ALL, LC_TIME, LC_MESSAGES, LANG\nThe default of \\-\\-locale.\n"
        << ".SH FILES\n"
        << roff("The shared folder holds widgets.json (the snapshot the host app writes), "
                "done.json (completed reminder ids), ticks.json (ticks made in the widget) and "
                "key.txt (the link key).")
        << "\n";
    return out.str();
}
