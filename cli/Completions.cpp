/*
 * Writes the man page and the bash, zsh and fish completion scripts from the built parser, so they
 * offer the commands and options it accepts. Each generator walks the visible global options and,
 * for each visible command, that command's visible options and positional choices; completionOf
 * sorts each option that takes a value into one kind of completion, which each shell spells its
 * own way. A command's options appear only if they were added to the parser beforehand, as
 * setUpAll does.
 */
#include "cli/CommandLine.h"
#include "cli/Documents.h"

#include "platform/foundation/translations/BundleLocalizations.h"

#include <iostream>
#include <sstream>

namespace {

// What a value of this name is completed with: its choices, folders, files, the zones of the
// system's time-zone database, the locales with a string table, or nothing.
enum class Completion { None, Choices, Folders, Files, Zones, Locales };

// Decides by long name first, so --tz and --locale get zones and locales whatever their value
// name; then a value name with '|' gives its choices, "DIR" or one ending in "-DIR" ("OUT-DIR")
// gives folders, and any other containing "FILE" gives files.
Completion completionOf(const CLI::Option& option) {
    std::string value = valueName(option);
    const std::string name = option.get_lnames().empty() ? "" : option.get_lnames().front();
    if (name == "tz") return Completion::Zones;
    if (name == "locale") return Completion::Locales;
    if (!choicesOf(option).empty()) return Completion::Choices;
    if (value == "DIR" || value.ends_with("-DIR")) return Completion::Folders;
    if (value.find("FILE") != std::string::npos) return Completion::Files;
    return Completion::None;
}

std::string joined(const std::vector<std::string>& words, std::string_view between = " ") {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : std::string(between)) + word;
    return text;
}

// The locales offered for --locale: the program's own language, each one it has a string table
// for, and the two pseudolocales.
std::vector<std::string> offeredLocales() {
    std::vector<std::string> locales = {"en_US"};
    for (const platform::BundleLocalization& table : platform::bundleLocalizations())
        locales.emplace_back(table.locale);
    locales.insert(locales.end(), {"en_XA", "ar_XB"});
    return locales;
}

// The zone names bash lists when asked: the compiled files of the database, as relative names.
constexpr const char* zoneList =
    "(cd \"${TZDIR:-/usr/share/zoneinfo}\" 2>/dev/null && find -L . -type f ! -name '*.*' "
    "! -path './posix/*' ! -path './right/*' ! -name localtime ! -name posixrules | sed "
    "'s|^\\./||')";

// Every long name of each option, each with "--" before it: an option with two long names gives
// two words.
std::vector<std::string> names(const std::vector<const CLI::Option*>& options) {
    std::vector<std::string> result;
    for (const CLI::Option* option : options)
        for (const std::string& name : option->get_lnames())
            result.push_back("--" + name);
    return result;
}

// What the positional arguments of a command complete to: their choices, or the commands for help.
std::vector<std::string> positionalWords(const CLI::App& app, const CLI::App& command) {
    // The help command's one argument is a command, so it completes to the command names; any
    // other command offers the choices of its positionals, and nothing when they list none.
    if (command.get_name() == "help") return commandNames(app);
    std::vector<std::string> words;
    for (const CLI::Option* option : command.get_options())
        if (option->get_positional())
            for (const std::string& choice : choicesOf(*option))
                words.push_back(choice);
    return words;
}

// Single quotes for a shell, with any single quote inside kept.
std::string shellQuoted(std::string_view text) {
    // Each inner quote closes the quoting, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void bashValues(std::ostringstream& out, const std::vector<const CLI::Option*>& options,
                const char* indent) {
    // Writes one case arm per option that takes a value, matched against the word before the
    // cursor ($prev), so the word being typed is that option's value; flags get no arm.
    for (const CLI::Option* option : options) {
        if (!takesValue(*option)) continue;
        out << indent << joined(names({option}), "|") << ") ";
        switch (completionOf(*option)) {
        case Completion::Choices:
            out << "COMPREPLY=($(compgen -W " << shellQuoted(joined(choicesOf(*option)))
                << " -- \"$cur\"))";
            break;
        case Completion::Folders:
            out << "COMPREPLY=($(compgen -d -- \"$cur\"))";
            break;
        case Completion::Files:
            out << "COMPREPLY=($(compgen -f -- \"$cur\"))";
            break;
        case Completion::Zones:
            // zoneList starts with an opening parenthesis, so the "$ written before it makes a
            // command substitution that bash runs at completion time, listing the zone files then.
            out << "COMPREPLY=($(compgen -W \"$" << zoneList << "\" -- \"$cur\"))";
            break;
        case Completion::Locales:
            out << "COMPREPLY=($(compgen -W " << shellQuoted(joined(offeredLocales()))
                << " -- \"$cur\"))";
            break;
        case Completion::None:
            out << "COMPREPLY=()";
            break;
        }
        // The return leaves the function at once, so the word after a value-taking option is never
        // offered the option and command names written below.
        out << "; return ;;\n";
    }
}

} // namespace

std::string bashCompletion(const CLI::App& app) {
    auto globals = visibleOptions(app);
    std::ostringstream out;
    // The generated loop finds the command: it steps over a global option's value, skips other
    // words starting with '-', and takes the first remaining word.
    out << "# bash completion for larkspin-widgets (written by larkspin-widgets --generate bash)\n"
        << "_larkspin_widgets() {\n"
        << "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        << "    local command=\"\" i\n"
        << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        << "        case \"${COMP_WORDS[i]}\" in\n";
    std::vector<std::string> valued;
    for (const CLI::Option* option : globals)
        if (takesValue(*option)) valued.push_back(names({option}).front());
    if (!valued.empty()) out << "            " << joined(valued, "|") << ") ((i++)) ;;\n";
    out << "            -*) ;;\n"
        << "            *) command=\"${COMP_WORDS[i]}\"; break ;;\n"
        << "        esac\n"
        << "    done\n"
        << "    case \"$command\" in\n";
    // Per command, the values of its own options come first; the global value arms follow for any
    // command, since global options may also stand after the command.
    for (const CLI::App* command : visibleCommands(app)) {
        auto own = visibleOptions(*command);
        out << "    " << command->get_name() << ")\n        case \"$prev\" in\n";
        bashValues(out, own, "            ");
        out << "        esac ;;\n";
    }
    out << "    esac\n    case \"$prev\" in\n";
    bashValues(out, globals, "        ");
    // When no value is being completed: before any command, the global options and the command
    // names; after one, the globals with that command's options and positional words.
    out << "    esac\n"
        << "    local globals=" << shellQuoted(joined(names(globals)) + " --help --version") << "\n"
        << "    case \"$command\" in\n"
        << "    \"\") COMPREPLY=($(compgen -W \"$globals " << joined(commandNames(app))
        << "\" -- \"$cur\")) ;;\n";
    for (const CLI::App* command : visibleCommands(app)) {
        out << "    " << command->get_name() << ") COMPREPLY=($(compgen -W \"$globals "
            << joined(names(visibleOptions(*command))) << " "
            << joined(positionalWords(app, *command)) << "\" -- \"$cur\")) ;;\n";
    }
    out << "    esac\n"
        << "}\n"
        << "complete -o default -F _larkspin_widgets larkspin-widgets\n";
    return out.str();
}

namespace {

// An option as zsh's _arguments spells it: --name[what it is]:VALUE:action.
std::string zshOption(const CLI::Option& option) {
    // _arguments reads brackets as the description's bounds and colons as field separators, so
    // these are replaced: "a [b]: c" becomes "a (b), c".
    std::string description = option.get_description();
    for (char& c : description)
        if (c == '[' || c == ']' || c == ':') c = c == ':' ? ',' : c == '[' ? '(' : ')';
    std::string line = names({&option}).front() + "[" + description + "]";
    if (takesValue(option)) {
        line += ":" + valueName(option) + ":";
        switch (completionOf(option)) {
        case Completion::Choices:
            line += "(" + joined(choicesOf(option)) + ")";
            break;
        case Completion::Folders:
            line += "_files -/";
            break;
        case Completion::Files:
            line += "_files";
            break;
        case Completion::Zones:
            line += "_time_zone";
            break;
        case Completion::Locales:
            line += "(" + joined(offeredLocales()) + ")";
            break;
        case Completion::None:
            // A single space as the action makes zsh show the value's name as a message and offer
            // no candidates.
            line += " ";
            break;
        }
    }
    return shellQuoted(line);
}

} // namespace

std::string zshCompletion(const CLI::App& app) {
    std::ostringstream out;
    out << "#compdef larkspin-widgets\n"
        << "# zsh completion for larkspin-widgets (written by larkspin-widgets --generate zsh)\n"
        << "_larkspin_widgets() {\n"
        << "    local -a globals commands\n"
        << "    local state line\n"
        << "    globals=(\n";
    for (const CLI::Option* option : visibleOptions(app))
        out << "        " << zshOption(*option) << "\n";
    out << "    )\n    commands=(\n";
    for (const CLI::App* command : visibleCommands(app))
        out << "        " << shellQuoted(command->get_name() + ":" + command->get_description())
            << "\n";
    // The double colon in '*::argument' narrows $words to the words after the command's position
    // begins, so $words[1] in the argument branch is the command.
    out << "    )\n"
        << "    _arguments -C $globals '--help[Help]' '--version[Version]' \\\n"
        << "        '1:command:->command' '*::argument:->argument'\n"
        << "    case $state in\n"
        << "    command) _describe -t commands command commands ;;\n"
        << "    argument)\n"
        << "        case $words[1] in\n";
    for (const CLI::App* command : visibleCommands(app)) {
        // Each command's branch repeats the global specs, so global options stay offered after the
        // command, then adds its own options and the choices for its first positional.
        out << "        " << command->get_name() << ") _arguments $globals '--help[Help]'";
        for (const CLI::Option* option : visibleOptions(*command))
            out << " \\\n            " << zshOption(*option);
        auto words = positionalWords(app, *command);
        if (!words.empty())
            out << " \\\n            " << shellQuoted("1:argument:(" + joined(words) + ")");
        out << " ;;\n";
    }
    out << "        esac ;;\n"
        << "    esac\n"
        << "}\n"
        << "_larkspin_widgets \"$@\"\n";
    return out.str();
}

namespace {

void fishOption(std::ostringstream& out, const CLI::Option& option, const std::string& condition) {
    out << "complete -c larkspin-widgets";
    if (!condition.empty()) out << " -n " << shellQuoted(condition);
    // Only the first long name is written, so a second name of the same option is not offered in
    // fish.
    out << " -l " << option.get_lnames().front();
    if (takesValue(option)) {
        // -r says the option needs a value; -f stops fish from offering files for it, except in
        // the Files case, where -F asks for them.
        out << " -r";
        switch (completionOf(option)) {
        case Completion::Choices:
            out << " -f -a " << shellQuoted(joined(choicesOf(option)));
            break;
        case Completion::Folders:
            out << " -f -a '(__fish_complete_directories)'";
            break;
        case Completion::Files:
            out << " -F";
            break;
        case Completion::Zones:
            out << " -f -a '(__larkspin_widgets_zones)'";
            break;
        case Completion::Locales:
            out << " -f -a " << shellQuoted(joined(offeredLocales()));
            break;
        case Completion::None:
            out << " -f";
            break;
        }
    }
    out << " -d " << shellQuoted(option.get_description()) << "\n";
}

} // namespace

std::string fishCompletion(const CLI::App& app) {
    std::ostringstream out;
    out << "# fish completion for larkspin-widgets (written by larkspin-widgets --generate fish)\n"
        << "function __larkspin_widgets_zones\n"
        << "    set -l root /usr/share/zoneinfo\n"
        << "    set -q TZDIR; and set root $TZDIR\n"
        << "    for file in (find -L $root -type f ! -name '*.*' ! -path '*/posix/*' "
           "! -path '*/right/*' ! -name localtime ! -name posixrules)\n"
        << "        string replace -- \"$root/\" '' $file\n"
        << "    end\n"
        << "end\n"
        << "complete -c larkspin-widgets -f\n"
        << "complete -c larkspin-widgets -l help -d 'Help'\n"
        << "complete -c larkspin-widgets -l version -d 'Version'\n";
    // The script's global -f line turns off file completion everywhere, so only listed words are
    // offered; global options carry no condition and stay offered after a command.
    for (const CLI::Option* option : visibleOptions(app))
        fishOption(out, *option, "");
    for (const CLI::App* command : visibleCommands(app)) {
        // __fish_use_subcommand holds only until a command is typed, so command names are offered
        // just in the first position; the command's own options need its name seen.
        out << "complete -c larkspin-widgets -n __fish_use_subcommand -a " << command->get_name()
            << " -d " << shellQuoted(command->get_description()) << "\n";
        std::string condition = "__fish_seen_subcommand_from " + command->get_name();
        for (const CLI::Option* option : visibleOptions(*command))
            fishOption(out, *option, condition);
        auto words = positionalWords(app, *command);
        if (!words.empty())
            out << "complete -c larkspin-widgets -n " << shellQuoted(condition) << " -a "
                << shellQuoted(joined(words)) << "\n";
    }
    return out.str();
}

// Returns the exit status: 0 when a document was printed, 2 with an error and a hint on stderr for
// any other kind.
int printDocument(const CLI::App& app, std::string_view kind) {
    if (kind == "man") {
        std::cout << manPage(app);
    } else if (kind == "bash") {
        std::cout << bashCompletion(app);
    } else if (kind == "zsh") {
        std::cout << zshCompletion(app);
    } else if (kind == "fish") {
        std::cout << fishCompletion(app);
    } else {
        std::cerr << "error: --generate: not a document: '" << kind
                  << "'\nhint: --generate man, bash, zsh or fish\n";
        return 2;
    }
    return 0;
}
