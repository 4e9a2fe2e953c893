#pragma once
#include "cli/Command.h"
#include "cli/Context.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The program's command line: the global options and every command of the table, built into one
// parser. The same parser writes --help, the man page and the shell completions, so they cannot
// say something the parser does not do.
class CommandLine {
public:
    using AddGlobals = std::function<void(CLI::App&, Globals&)>;
    // `words` is the line to be parsed: one that names a single command builds only that one.
    explicit CommandLine(const AddGlobals& addGlobals, const std::vector<std::string>& words = {});
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Parses the words after the program's name. Returns the exit status when nothing more is to
    // be done (help, the version, a wrong line, said on the way); none when `run` is to run.
    std::optional<Exit> parse(const std::vector<std::string>& words);
    // `help COMMAND ...` is `COMMAND --help`; every other line is as it stands. Done before
    // parsing, so that the drawing program, which gets the line as given, answers `help render`.
    std::vector<std::string> withHelpAsOption(std::vector<std::string> words) const;

    // Adds every command's options, for what tells of them all (the man page, completions);
    // parse adds those of the commands its line names.
    void setUpAll();

    const CLI::App& app() const { return *app_; }
    const Globals& globals() const { return globals_; }
    Exit run(Context& context) const { return run_(context); }

private:
    std::optional<Exit> mistake(const CLI::ParseError& error,
                                const std::vector<std::string>& words);
    // The option a word names ("--port", "--port=80"): the command's own, else a global one.
    const CLI::Option* optionNamed(const CLI::App* command, std::string_view word) const;
    void setUp(const Command& command);
    void build(const Command* only);

    AddGlobals addGlobals_;
    std::unique_ptr<CLI::App> app_;
    bool whole_ = true; // every command is in the parser
    Globals globals_;
    std::function<Exit(Context&)> run_;
    std::string helpTopic_;
    std::set<const CLI::App*> setUp_; // the commands whose options are added
};

// The commands of the parser, in table order, leaving out those hidden from people.
std::vector<const CLI::App*> visibleCommands(const CLI::App& app);
// Their names, for suggestions and completions.
std::vector<std::string> commandNames(const CLI::App& app);
// The options of a command (or the global ones), leaving out --help and hidden ones.
std::vector<const CLI::Option*> visibleOptions(const CLI::App& app);
// Whether an option takes a value (--folder DIR) rather than standing alone (--json): CLI11 gives
// a flag a type size of one and expects none of it.
bool takesValue(const CLI::Option& option);
// The value an option takes, as help shows it ("DIR", "small|medium|large"); empty for a flag.
std::string valueName(const CLI::Option& option);
// The choices of an option whose value name lists them ("small|medium|large"), else none.
std::vector<std::string> choicesOf(const CLI::Option& option);
// The table entry behind a command of the parser.
const Command* commandNamed(std::string_view name);
