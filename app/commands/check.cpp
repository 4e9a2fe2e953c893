#include "Command.h"

#include "store/FolderCheck.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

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
    return "unusable";
}

nlohmann::ordered_json toJson(const FileCheck& check) {
    nlohmann::ordered_json file = {{"file", check.file}, {"status", statusName(check.status)}};
    if (check.version) file["version"] = *check.version;
    if (check.status == FileCheck::Status::Unusable) file["reason"] = check.reason;
    if (check.fault)
        file["fault"] = {{"path", check.fault->path},
                         {"expected", check.fault->expected},
                         {"found", check.fault->found}};
    return file;
}

std::string sentence(const FileCheck& check) {
    switch (check.status) {
    case FileCheck::Status::Ok:
        return check.file + ": ok";
    case FileCheck::Status::Missing:
        return check.file + ": missing (read as empty)";
    case FileCheck::Status::Unusable:
        return check.file + ": not used: " + check.reason;
    }
    return check.file;
}

} // namespace

// Says for each shared file whether the widgets use it, and exactly why not.
std::function<Exit(Context&)> setupCheck(CLI::App& sub) {
    auto json = std::make_shared<bool>(false);
    sub.add_flag("--json", *json, "Answer as JSON on stdout");
    return [json](Context& context) {
        auto folder = context.store->folder();
        auto checks = larkspin::checkSharedFiles(*context.store);
        bool usable = true;
        for (const FileCheck& check : checks)
            usable = usable && check.status != FileCheck::Status::Unusable;
        if (*json) {
            nlohmann::ordered_json answer;
            answer["folder"] = folder ? nlohmann::ordered_json(folder->string()) : nullptr;
            answer["usable"] = usable;
            answer["files"] = nlohmann::ordered_json::array();
            for (const FileCheck& check : checks)
                answer["files"].push_back(toJson(check));
            std::cout << answer.dump(2, ' ', false,
                                     nlohmann::ordered_json::error_handler_t::replace)
                      << "\n";
        } else if (!folder) {
            std::cerr << "no shared folder: the widgets show their empty states\n";
        } else {
            std::cerr << "shared folder: " << folder->string() << "\n";
            for (const FileCheck& check : checks)
                std::cerr << sentence(check) << "\n";
        }
        return usable ? Exit::Done : Exit::No;
    };
}
