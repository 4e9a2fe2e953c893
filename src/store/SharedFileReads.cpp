#include "store/SharedFileReads.h"

#include "model/Decoding.h"
#include "platform/foundation/files/Files.h"

namespace larkspin {

namespace {

using Status = FileCheck::Status;

// Why a file that is there could not be read, in the system's words ("permission denied").
std::string whyUnreadable(const std::filesystem::path& file, std::error_code error) {
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) return "cannot be read: it is a directory";
    if (!error) return "cannot be read";
    std::string why = error.message();
    if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z') why[0] = char(why[0] - 'A' + 'a');
    return "cannot be read: " + why;
}

// Reads a shared file once; says "missing", or why it is not read (not a regular file, too large,
// a link out of the folder, cannot be read, in the system's words where it has them).
std::optional<platform::Bytes> readChecked(const Folder& folder, FileCheck& check) {
    if (!folder) return std::nullopt; // missing, as every file of an absent folder
    platform::ReadFault fault = platform::ReadFault::none;
    std::error_code error;
    auto bytes = platform::readAllInside(*folder, check.file, &fault, &error);
    if (bytes) return bytes;
    if (fault == platform::ReadFault::missing) {
        check.status = Status::Missing;
    } else {
        check.status = Status::Unusable;
        check.reason = fault == platform::ReadFault::unreadable
                           ? whyUnreadable(*folder / check.file, error)
                           : platform::describe(fault);
    }
    return std::nullopt;
}

// Editors that save "UTF-8 with BOM" put EF BB BF first; JSON has no place for it.
bool refuseByteOrderMark(FileCheck& check, platform::Bytes& bytes) {
    if (!bytes.view().starts_with("\xEF\xBB\xBF")) return false;
    check.status = Status::Unusable;
    check.fault = DecodeFault{"", "valid JSON", "a byte-order mark (EF BB BF) at the start"};
    check.reason = "starts with a byte-order mark (EF BB BF), which JSON does not allow: save it "
                   "as UTF-8 without one";
    check.content = std::make_shared<const platform::Bytes>(std::move(bytes));
    return true;
}

// Marks the check with the decoding's answer; the bytes of content that broke a rule are kept.
template <class Value>
bool judge(FileCheck& check, const Decoded<Value>& decoded, std::optional<platform::Bytes>& bytes) {
    if (decoded.value) {
        check.status = Status::Ok;
        return true;
    }
    check.status = Status::Unusable;
    check.fault = decoded.fault;
    check.reason = decoded.fault.text();
    if (bytes) check.content = std::make_shared<const platform::Bytes>(std::move(*bytes));
    return false;
}

// A JSON file of the folder read and decoded once into `Value`, or its empty value.
template <class Value>
FileRead<std::shared_ptr<const Value>>
readJsonFile(const Folder& folder, const char* name,
             Decoded<Value> (*diagnose)(const platform::Bytes&)) {
    FileRead<std::shared_ptr<const Value>> read{nullptr, FileCheck(name)};
    auto bytes = readChecked(folder, read.check);
    if (bytes && !refuseByteOrderMark(read.check, *bytes)) {
        auto decoded = diagnose(*bytes);
        if (judge(read.check, decoded, bytes))
            read.value = std::make_shared<const Value>(std::move(*decoded.value));
    }
    if (!read.value) read.value = std::make_shared<const Value>();
    return read;
}

} // namespace

FileRead<SnapshotRef> readSnapshotFile(const Folder& folder) {
    FileRead<SnapshotRef> read{nullptr, FileCheck("widgets.json")};
    auto bytes = readChecked(folder, read.check);
    if (!bytes || refuseByteOrderMark(read.check, *bytes)) return read;
    // The snapshot takes the bytes and parses them in place; a snapshot that does not decode
    // gives them back for showing where.
    auto decoded = diagnoseSnapshot(std::move(*bytes));
    if (!judge(read.check, decoded, decoded.input)) return read;
    const SnapshotRef& snapshot = *decoded.value;
    read.check.version = snapshot->v;
    if (!snapshot->supported()) {
        read.check.status = Status::Unusable;
        read.check.reason = "unsupported version " + std::to_string(snapshot->v) +
                            " (only version " + std::to_string(WidgetSnapshot::supportedVersion) +
                            " is read)";
        return read;
    }
    read.value = snapshot;
    return read;
}

FileRead<DoneRef> readDoneFile(const Folder& folder) {
    return readJsonFile<DoneSet>(folder, "done.json", diagnoseDone);
}

FileRead<TicksRef> readTicksFile(const Folder& folder) {
    return readJsonFile<TickTable>(folder, "ticks.json", diagnoseTicks);
}

FileRead<std::string> readKeyFile(const Folder& folder) {
    FileRead<std::string> read{{}, FileCheck("key.txt")};
    auto bytes = readChecked(folder, read.check);
    if (!bytes) return read;
    if (auto key = decodeKey(bytes->view())) {
        read.check.status = Status::Ok;
        read.value = std::move(*key);
    } else {
        read.check.status = Status::Unusable;
        read.check.reason = "not UTF-8 text";
    }
    return read;
}

} // namespace larkspin
