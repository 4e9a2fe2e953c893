#include "store/FolderCheck.h"

#include "platform/foundation/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace larkspin {

namespace {

using Status = FileCheck::Status;

// Why a file that is there could not be read, in the system's words ("permission denied").
std::string whyUnreadable(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return "cannot be read: it is a directory";
    // Only a regular file is opened again: opening a FIFO could wait for a writer.
    if (!std::filesystem::is_regular_file(file, error)) return "cannot be read";
    errno = 0;
    if (std::FILE* stream = std::fopen(file.c_str(), "rb")) {
        std::fclose(stream);
        return "cannot be read";
    }
    std::string why = errno ? std::strerror(errno) : "unknown reason";
    if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z') why[0] = char(why[0] - 'A' + 'a');
    return "cannot be read: " + why;
}

// Editors that save "UTF-8 with BOM" put EF BB BF first; JSON has no place for it.
bool startsWithByteOrderMark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF");
}

bool refuseByteOrderMark(FileCheck& check, std::string_view bytes) {
    if (!startsWithByteOrderMark(bytes)) return false;
    check.status = Status::Unusable;
    check.fault = DecodeFault{"", "valid JSON", "a byte-order mark (EF BB BF) at the start"};
    check.reason = "starts with a byte-order mark (EF BB BF), which JSON does not allow: save it "
                   "as UTF-8 without one";
    return true;
}

// Reads a file; says "missing", or why it is not read (not a regular file, too large, cannot be
// read, in the system's words where it has them) when it cannot.
std::optional<platform::Bytes> readChecked(const std::filesystem::path& folder, FileCheck& check) {
    platform::ReadFault fault = platform::ReadFault::none;
    auto bytes = platform::readAll(folder / check.file, &fault);
    if (bytes) return bytes;
    if (fault == platform::ReadFault::missing) {
        check.status = Status::Missing;
    } else {
        check.status = Status::Unusable;
        check.reason = fault == platform::ReadFault::unreadable ? whyUnreadable(folder / check.file)
                                                                : platform::describe(fault);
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
    if (!bytes || refuseByteOrderMark(check, bytes->view())) return check;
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
    auto bytes = readChecked(folder, check);
    if (bytes && !refuseByteOrderMark(check, bytes->view())) judge(check, diagnoseDone(*bytes));
    return check;
}

FileCheck checkTicks(const std::filesystem::path& folder) {
    FileCheck check{"ticks.json"};
    auto bytes = readChecked(folder, check);
    if (bytes && !refuseByteOrderMark(check, bytes->view())) judge(check, diagnoseTicks(*bytes));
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
