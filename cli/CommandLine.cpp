#include "cli/CommandLine.h"

#include "cli/Say.h"
#include "cli/Suggestion.h"

#include <iostream>
#include <set>
#include <sstream>

#ifndef LARKSPIN_VERSION
#define LARKSPIN_VERSION "0"
#endif

namespace {

constexpr const char* program = "larkspin-widgets";

bool isOption(std::string_view word) {
    return word.size() > 1 && word.front() == '-';
}

std::string upper(std::string_view text) {
    std::string result;
    for (char c : text)
        result += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return result;
}

// CLI11 names values by their C++ type; people want to read what the value is.
void nameValues(CLI::App& app) {
    for (CLI::Option* option : app.get_options()) {
        static const char* typeNames[] = {"TEXT", "INT", "UINT", "FLOAT", "NUMBER", "FLOAT64"};
        for (const char* typeName : typeNames) {
            if (option->get_type_name() != typeName) continue;
            // A positional argument's name says what it is already.
            option->type_name(option->get_positional() || option->get_lnames().empty()
                                  ? std::string()
                                  : upper(option->get_lnames().front()));
        }
    }
}

std::string examplesText(const std::vector<const char*>& examples) {
    if (examples.empty()) return {};
    std::string text = "\nExamples:\n";
    for (const char* example : examples)
        text += std::string("  ") + program + " " + example + "\n";
    return text;
}

std::string globalOptionsText(const CLI::App& app) {
    CLI::Formatter formatter;
    std::string text = "\nGlobal options (before or after the command):\n";
    for (const CLI::Option* option : visibleOptions(app))
        text += formatter.make_option(option, false);
    return text;
}

std::vector<std::string> optionNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options())
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
    return names;
}

const CLI::App* commandOf(const CLI::App& app, std::string_view name) {
    for (const CLI::App* command : visibleCommands(app))
        if (command->get_name() == name) return command;
    return nullptr;
}

std::size_t positionalCount(const CLI::App& command) {
    std::size_t count = 0;
    for (const CLI::Option* option : command.get_options())
        count += option->get_positional() ? 1 : 0;
    return count;
}

std::string firstLine(std::string_view text) {
    return std::string(text.substr(0, text.find('\n')));
}

// "name VALUE: what it is", the hint for a mistake with one option.
std::string optionHint(const CLI::Option& option) {
    std::string value = valueName(option);
    return option.get_name() + (value.empty() ? "" : " " + value) + ": " + option.get_description();
}

std::string firstExample(std::string_view command) {
    const Command* entry = commandNamed(command);
    if (!entry || entry->examples.empty())
        return std::string(program) + " help " + std::string(command);
    return std::string(program) + " " + entry->examples.front();
}

} // namespace

std::vector<const CLI::App*> visibleCommands(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
}

std::vector<std::string> commandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* command : visibleCommands(app))
        names.push_back(command->get_name());
    return names;
}

std::vector<const CLI::Option*> visibleOptions(const CLI::App& app) {
    return app.get_options([&](const CLI::Option* option) {
        return option != app.get_help_ptr() && !option->get_group().empty() &&
               !option->get_positional();
    });
}

bool takesValue(const CLI::Option& option) {
    return option.get_items_expected_max() > 0;
}

std::string valueName(const CLI::Option& option) {
    return takesValue(option) ? option.get_type_name() : std::string();
}

std::vector<std::string> choicesOf(const CLI::Option& option) {
    std::string name = valueName(option);
    if (name.find('|') == std::string::npos) return {};
    std::vector<std::string> choices;
    std::istringstream in(name);
    for (std::string choice; std::getline(in, choice, '|');)
        choices.push_back(choice);
    return choices;
}

const Command* commandNamed(std::string_view name) {
    for (const Command& command : commands())
        if (name == command.name) return &command;
    return nullptr;
}

namespace {

// The one command a line names when it asks nothing of the others (no help, no version), else
// none: such a line needs only that command in the parser.
const Command* onlyCommand(const std::vector<std::string>& words) {
    const Command* only = nullptr;
    for (const std::string& word : words) {
        if (word == "help" || word == "--version" || word.starts_with("-h") ||
            word.starts_with("--help"))
            return nullptr;
        if (const Command* command = commandNamed(word)) {
            if (only && only != command) return nullptr;
            only = command;
        }
    }
    return only;
}

} // namespace

CommandLine::CommandLine(const AddGlobals& addGlobals, const std::vector<std::string>& words)
    : addGlobals_(addGlobals) {
    build(onlyCommand(words));
}

// Builds the parser: the global options and every command by name (help lists them, mistakes
// suggest them), or, for a line that names one command and asks nothing of the others, that one
// alone; a command's options are added when a line names it (setUp). Building all of them is
// most of a run's start.
void CommandLine::build(const Command* only) {
    app_ = std::make_unique<CLI::App>(
        "Shows, draws, checks and hosts the Larkspin desktop widgets.", program);
    globals_ = {};
    setUp_.clear();
    whole_ = !only;
    auto formatter = std::make_shared<CLI::Formatter>();
    formatter->label("SUBCOMMAND", "COMMAND");
    formatter->label("Positionals", "Arguments");
    formatter->column_width(32);
    app_->formatter(formatter);
    app_->require_subcommand(1);
    app_->set_version_flag("--version", std::string(program) + " " + LARKSPIN_VERSION,
                           "The program's version");
    addGlobals_(*app_, globals_);
    for (CLI::Option* option : app_->get_options())
        option->group("Global options");
    nameValues(*app_);

    for (const Command& command : commands()) {
        if (only && only != &command) continue;
        CLI::App* sub = app_->add_subcommand(command.name, command.help);
        sub->group("Commands");
        sub->fallthrough(); // global options may stand after the command too
        // The footer is written only when help is asked for. CLI11 puts a line break after it.
        sub->footer([this, &command] {
            std::string details = command.details ? "\n" + std::string(command.details) + "\n" : "";
            std::string footer =
                details + examplesText(command.examples) + globalOptionsText(*app_);
            if (!footer.empty() && footer.back() == '\n') footer.pop_back();
            return footer;
        });
    }
    if (only) return;
    CLI::App* help = app_->add_subcommand("help", "Tells about one command: help COMMAND");
    help->group("Commands");
    help->add_option("COMMAND", helpTopic_, "The command to tell about");
    nameValues(*help);

    app_->footer(
        examplesText({"timeline today", "--now 2026-12-12T10:00:00+01:00 entry comingUp",
                      "render today --family small --out today.png", "--folder ~/demo check"}) +
        "\n" + program + " help COMMAND tells about one command; man " + program + " tells all.\n");
}

void CommandLine::setUp(const Command& command) {
    // A lean parser holds one command; the line's other words that name one are values.
    const CLI::App* named = commandOf(*app_, command.name);
    if (!named) return;
    CLI::App* sub = app_->get_subcommand(command.name);
    if (!setUp_.insert(sub).second) return;
    auto handler = command.setup(*sub);
    sub->callback([this, handler] { run_ = handler; });
    nameValues(*sub);
}

void CommandLine::setUpAll() {
    if (!whole_) build(nullptr);
    for (const Command& command : commands())
        setUp(command);
}

std::vector<std::string> CommandLine::withHelpAsOption(std::vector<std::string> words) const {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (isOption(words[i])) {
            const CLI::Option* option = app_->get_option_no_throw(words[i]);
            if (option && takesValue(*option)) ++i; // its value
            continue;
        }
        if (words[i] != "help" || i + 1 >= words.size() || !commandOf(*app_, words[i + 1]))
            return words;
        std::string command = words[i + 1];
        words.erase(words.begin() + std::ptrdiff_t(i), words.begin() + std::ptrdiff_t(i) + 2);
        words.insert(words.begin() + std::ptrdiff_t(i), {command, "--help"});
        return words;
    }
    return words;
}

std::optional<Exit> CommandLine::parse(const std::vector<std::string>& words) {
    // A word that names a command may be the command (or an option's value, which costs only
    // that command's options).
    for (const std::string& word : words)
        if (const Command* command = commandNamed(word)) setUp(*command);
    if (words.empty()) {
        std::cerr << app_->help();
        return Exit::Usage;
    }
    try {
        std::vector<std::string> reversed(words.rbegin(), words.rend());
        app_->parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        app_->exit(e);
        return Exit::Done;
    } catch (const CLI::CallForAllHelp& e) {
        app_->exit(e);
        return Exit::Done;
    } catch (const CLI::CallForVersion& e) {
        app_->exit(e);
        return Exit::Done;
    } catch (const CLI::ParseError& e) {
        // A mistake is told against every command (suggestions, which command took a value).
        if (!whole_) {
            build(nullptr);
            return parse(words);
        }
        return mistake(e, words);
    }
    if (whole_ && app_->got_subcommand("help")) {
        if (helpTopic_.empty()) {
            std::cout << app_->help();
            return Exit::Done;
        }
        return usageError("help", "no command is named " + inQuotes(helpTopic_),
                          didYouMean(helpTopic_, commandNames(*app_),
                                     std::string(program) + " --help lists the commands"));
    }
    if (!globals_.folder.empty() && globals_.noFolder)
        return usageError("", "--folder and --no-folder exclude each other",
                          "give one of them: --folder DIR for that folder, --no-folder for none");
    return std::nullopt;
}

namespace {

// Whether an option is given at most once: a second --folder is a mistake, not a choice.
bool givenOnce(const CLI::Option& option) {
    return takesValue(option) &&
           option.get_multi_option_policy() == CLI::MultiOptionPolicy::Throw &&
           option.get_items_expected_max() <= 1;
}

} // namespace

const CLI::Option* CommandLine::optionNamed(const CLI::App* command, std::string_view word) const {
    std::string name(word.substr(0, word.find('=')));
    const CLI::Option* option = command ? command->get_option_no_throw(name) : nullptr;
    return option ? option : app_->get_option_no_throw(name);
}

// Says what is wrong with the line. The words are read again, in order, for the first one that is
// no option or command at all: "--flder DIR timeline" is about --flder, not about a command DIR.
std::optional<Exit> CommandLine::mistake(const CLI::ParseError& error,
                                         const std::vector<std::string>& words) {
    const CLI::App* command = nullptr;
    std::size_t positionals = 0;
    std::set<const CLI::Option*> seen;
    // An option before the command that took the command's name as its value: "--locale
    // timeline today" lacks the locale, it has no command "today".
    const CLI::Option* tookCommand = nullptr;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") break;
        if (isOption(word)) {
            std::string name = word.substr(0, word.find('='));
            const CLI::Option* option = optionNamed(command, name);
            if (!option) {
                std::vector<std::string> names = optionNames(*app_);
                std::string otherwise = std::string(program) + " --help lists the global options";
                if (command) {
                    auto own = optionNames(*command);
                    names.insert(names.end(), own.begin(), own.end());
                    otherwise = std::string(program) + " help " + command->get_name() +
                                " lists its options";
                }
                return usageError(command ? command->get_name() : "",
                                  "unknown option " + inQuotes(name),
                                  didYouMean(name, names, otherwise));
            }
            std::string where = command ? command->get_name() : "";
            if (!seen.insert(option).second && givenOnce(*option))
                return usageError(where, name + " is given twice",
                                  "give it once; " + optionHint(*option));
            if (!takesValue(*option) || word.find('=') != std::string::npos) continue;
            if (i + 1 >= words.size() || optionNamed(command, words[i + 1]) || words[i + 1] == "--")
                return usageError(where, name + " needs a value", optionHint(*option));
            ++i;
            if (!command && commandOf(*app_, words[i])) tookCommand = option;
            continue;
        }
        if (!command) {
            command = commandOf(*app_, word);
            if (!command && tookCommand)
                return usageError("", tookCommand->get_name() + " needs a value before the command",
                                  optionHint(*tookCommand));
            if (!command)
                return usageError("", "unknown command " + inQuotes(word),
                                  didYouMean(word, commandNames(*app_),
                                             std::string(program) + " --help lists the commands"));
            // The drawing program reads the rest of the line.
            if (command->get_prefix_command()) break;
            continue;
        }
        if (++positionals > positionalCount(*command)) {
            if (positionalCount(*command) == 0)
                return usageError(command->get_name(),
                                  command->get_name() + " takes no argument, not " + inQuotes(word),
                                  "e.g. " + firstExample(command->get_name()));
            return usageError(command->get_name(), "unexpected argument " + inQuotes(word),
                              "a value with spaces needs quotes; e.g. " +
                                  firstExample(command->get_name()));
        }
    }

    std::string name = command ? command->get_name() : "";
    std::string what = firstLine(error.what());
    std::string kind = error.get_name();
    if (!command)
        return usageError("", "no command given",
                          std::string(program) + " --help lists the commands; e.g. " + program +
                              " timeline today");
    if (kind == "RequiredError") {
        // "KIND is required"
        std::string missing = what.substr(0, what.find(' '));
        return usageError(name, missing + " is missing", "e.g. " + firstExample(name));
    }
    // The option CLI11 names ("--port: Value 70000 not in range ..."), the command's or a global.
    const std::string optionWord = what.substr(0, what.find(':'));
    if (const CLI::Option* option =
            isOption(optionWord) ? optionNamed(command, optionWord) : nullptr) {
        if (kind == "ArgumentMismatch")
            return usageError(name, optionWord + " needs a value", optionHint(*option));
        if (kind == "ConversionError" || kind == "ValidationError") {
            std::string value = option->results().empty() ? "" : option->results().back();
            return usageError(name, optionWord + ": not a valid value: " + inQuotes(value),
                              optionHint(*option));
        }
    }
    if (kind == "ConversionError" || kind == "ValidationError") {
        for (const CLI::Option* option : command->get_options()) {
            for (const std::string& long_name : option->get_lnames()) {
                if (what.find("--" + long_name) == std::string::npos) continue;
                std::string value = option->results().empty() ? "" : option->results().back();
                return usageError(name,
                                  "--" + long_name + ": not a valid value: " + inQuotes(value),
                                  optionHint(*option));
            }
        }
    }
    return usageError(name, what, std::string(program) + " help " + name);
}
