#include "store/FolderCheck.h"

#include "platform/foundation/Files.h"

namespace larkspin {

namespace {

using Status = FileCheck::Status;

// Reads a file; says "missing", or why it is not read (not a regular file, too large, cannot be
// read) when it cannot.
std::optional<platform::Bytes> readChecked(const std::filesystem::path& folder, FileCheck& check) {
    platform::ReadFault fault = platform::ReadFault::none;
    auto bytes = platform::readAll(folder / check.file, &fault);
    if (bytes) return bytes;
    if (fault == platform::ReadFault::missing) {
        check.status = Status::Missing;
    } else {
        check.status = Status::Unusable;
        check.reason = platform::describe(fault);
    }
    return std::nullopt;
}

template <class Value> void judge(FileCheck& check, const Decoded<Value>& decoded) {
    if (decoded.value) {
        check.status = Status::Ok;
    } else {
        check.status = Status::Unusable;
        check.fault = decoded.fault;
        check.reason = decoded.fault.text();
    }
}

FileCheck checkSnapshot(const std::filesystem::path& folder) {
    FileCheck check{"widgets.json"};
    auto bytes = readChecked(folder, check);
    if (!bytes) return check;
    auto decoded = diagnoseSnapshot(*bytes);
    judge(check, decoded);
    if (decoded.value) {
        const WidgetSnapshot& snapshot = **decoded.value;
        check.version = snapshot.v;
        if (!snapshot.supported()) {
            check.status = Status::Unusable;
            check.reason = "unsupported version " + std::to_string(snapshot.v) + " (only version " +
                           std::to_string(WidgetSnapshot::supportedVersion) + " is read)";
        }
    }
    return check;
}

FileCheck checkDone(const std::filesystem::path& folder) {
    FileCheck check{"done.json"};
    if (auto bytes = readChecked(folder, check)) judge(check, diagnoseDone(*bytes));
    return check;
}

FileCheck checkTicks(const std::filesystem::path& folder) {
    FileCheck check{"ticks.json"};
    if (auto bytes = readChecked(folder, check)) judge(check, diagnoseTicks(*bytes));
    return check;
}

FileCheck checkKey(const std::filesystem::path& folder) {
    FileCheck check{"key.txt"};
    auto bytes = readChecked(folder, check);
    if (!bytes) return check;
    if (decodeKey(bytes->view())) {
        check.status = Status::Ok;
    } else {
        check.status = Status::Unusable;
        check.reason = "not UTF-8 text";
    }
    return check;
}

} // namespace

std::vector<FileCheck> checkSharedFiles(const WidgetStore& store) {
    auto folder = store.folder();
    if (!folder) return {};
    return {checkSnapshot(*folder), checkDone(*folder), checkTicks(*folder), checkKey(*folder)};
}

} // namespace larkspin
