/*
 * Implements the check command: for each shared file in the store's folder it says whether the
 * widgets use it and why not, as JSON on stdout when asked, else as sentences on stderr. For
 * faulted files whose bytes were kept, it reparses them to place the syntax fault at a line and
 * column with an excerpt. Those positions are computed once into a vector parallel to the checks
 * and shared by both output forms. The exit is No whenever a file is unusable or a named or
 * expected folder is absent.
 */
#include "cli/Command.h"
#include "cli/Say.h"
#include "cli/TextPosition.h"
#include "output/Output.h"

#include "model/Configuration.h"
#include "platform/foundation/files/Files.h"
#include "store/FileCheck.h"

#include <iostream>
#include <memory>

namespace {

using larkspin::FileCheck;
const char* statusName(FileCheck::Status status) {
    switch (status) {
    case FileCheck::Status::Ok:
        return "ok";
    case FileCheck::Status::Missing:
        return "missing";
    case FileCheck::Status::Unusable:
        return "unusable";
    }
    // Reached only for a value outside the three statuses.
    return "unusable";
}

// Where a file stops being JSON a reader can take, and why when it is not the syntax.
struct FaultPlace {
    TextPosition at;
    std::string what;
};

// The decoder may meet the fault deep inside a value; the position is where the syntax breaks,
// in the bytes the check's own read kept.
std::optional<FaultPlace> syntaxFault(const FileCheck& check) {
    // A check with no fault was read fine; one with no kept content has no bytes to place the
    // fault in.
    if (!check.fault || !check.content) return std::nullopt;
    auto fault = syntaxFaultOf(check.content->view());
    // Bytes that are valid JSON yet still faulted get no position; only the fault's path, expected
    // and found describe them.
    if (!fault) return std::nullopt;
    return FaultPlace{positionOf(check.content->view(), fault->offset), fault->what};
}

template <class Writer>
void writeCheck(Writer& w, const FileCheck& check, const std::optional<FaultPlace>& place) {
    w.object([&] {
        w.member("file", check.file);
        w.member("status", statusName(check.status));
        // Members appear only when they apply: version when known, reason only for unusable files,
        // and line, column and offset only when the fault was placed.
        if (check.version) w.member("version", *check.version);
        if (check.status == FileCheck::Status::Unusable) w.member("reason", check.reason);
        if (check.fault)
            w.object("fault", [&] {
                w.member("path", check.fault->path);
                w.member("expected", check.fault->expected);
                w.member("found", check.fault->found);
            });
        if (place) {
            w.member("line", place->at.line);
            w.member("column", place->at.column);
            w.member("offset", place->at.offset);
            if (!place->what.empty()) w.member("problem", place->what);
        }
    });
}

std::string sentence(const FileCheck& check, const std::optional<FaultPlace>& place) {
    switch (check.status) {
    case FileCheck::Status::Ok:
        return check.file + ": ok";
    case FileCheck::Status::Missing:
        return check.file + ": missing (read as empty)";
    case FileCheck::Status::Unusable:
        break;
    }
    std::string text = check.file + ": not used: " + check.reason;
    if (place) {
        const TextPosition& at = place->at;
        text += "\n    line " + std::to_string(at.line) + ", column " + std::to_string(at.column) +
                (place->what.empty() ? "" : ": " + place->what) + ":\n    " + at.excerpt +
                "\n    " + std::string(at.caret, ' ') + "^";
    }
    return text;
}

// No folder to read: said as an error when one was expected there, naming where.
Exit noFolder(const Context& context) {
    // No location at all means the group has no container; that is not an error, so the exit is
    // Done.
    auto looked = context.containers->lookedIn(larkspin::config::groupIdentifier());
    if (!looked) {
        std::cerr << "no shared folder: the widgets show their empty states\n";
        return Exit::Done;
    }
    std::error_code error;
    // Any containers object other than EnvironmentGroupContainers counts as a folder the user
    // named, which gets the --folder wording below.
    bool given =
        !dynamic_cast<const platform::EnvironmentGroupContainers*>(context.containers.get());
    // The path exists yet gave no folder, so it is reported as a file.
    if (given && std::filesystem::exists(*looked, error))
        return refusal("check", "not a folder: " + looked->string() + " is a file",
                       "--folder names the shared folder itself");
    if (given)
        return refusal("check", "the folder does not exist: " + looked->string(),
                       "give an existing folder, or write an example one with: "
                       "larkspin-widgets demo-folder " +
                           looked->string());
    return refusal("check",
                   "no shared folder: the app-group container does not exist: " + looked->string(),
                   "set LARKSPIN_GROUP_CONTAINERS to the folder holding the group's container, "
                   "or give --folder DIR");
}

} // namespace

// Says for each shared file whether the widgets use it, and exactly why not: as words for
// people on stderr, or with --json as JSON on stdout.
std::function<Exit(Context&)> setupCheck(CLI::App&) {
    return [](Context& context) {
        auto folder = context.store->folder();
        if (!folder) {
            // The words go to stderr first; the JSON below only adds the machine form.
            Exit exit = noFolder(context);
            if (jsonAsked()) {
                auto looked = context.containers->lookedIn(larkspin::config::groupIdentifier());
                std::cout << jsonText([&](auto& w) {
                    w.object([&] {
                        w.key("folder");
                        if (looked) {
                            w.value(looked->string());
                        } else {
                            w.value(nullptr);
                        }
                        w.member("exists", false);
                        // True only in the no-container case, where noFolder returned Done.
                        w.member("usable", exit == Exit::Done);
                        w.array("files", [] {});
                    });
                }) << "\n";
            }
            return exit;
        }
        auto checks = context.store->checks();
        bool usable = true;
        // Missing files keep the folder usable; only Unusable ones do not.
        for (const FileCheck& check : checks)
            usable = usable && check.status != FileCheck::Status::Unusable;
        std::vector<std::optional<FaultPlace>> positions;
        for (const FileCheck& check : checks)
            positions.push_back(syntaxFault(check));
        if (jsonAsked()) {
            std::cout << jsonText([&](auto& w) {
                w.object([&] {
                    w.member("folder", folder->string());
                    w.member("exists", true);
                    w.member("usable", usable);
                    w.array("files", [&] {
                        // positions[i] belongs to checks[i], since both were filled in the same
                        // order.
                        for (std::size_t i = 0; i < checks.size(); ++i)
                            writeCheck(w, checks[i], positions[i]);
                    });
                });
            }) << "\n";
        } else {
            std::cerr << "shared folder: " << folder->string() << "\n";
            for (std::size_t i = 0; i < checks.size(); ++i)
                std::cerr << sentence(checks[i], positions[i]) << "\n";
        }
        return usable ? Exit::Done : Exit::No;
    };
}
