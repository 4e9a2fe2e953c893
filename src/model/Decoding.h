#pragma once
// Strict, all-or-nothing decoding of the shared folder's JSON files into their records.
#include "model/SharedFiles.h"
#include "model/WidgetSnapshot.h"
#include "platform/foundation/files/Files.h"

#include <optional>
#include <string>
#include <string_view>

namespace larkspin {

// Where and why a file was not decoded: the JSON Pointer of the first fault
// ("/reminders/2/flagged"), what was expected there and what was found.
struct DecodeFault {
    std::string path;
    std::string expected;
    std::string found;
    // "/reminders/2/flagged: expected true or false, found 1"
    std::string text() const;
};

template <class Value> struct Decoded {
    std::optional<Value> value; // set on success
    DecodeFault fault;          // set on failure
    // On failure of a decode that was given the bytes to keep: the bytes, given back.
    std::optional<platform::Bytes> input;
};

// widgets.json. Null when the bytes are not a snapshot; any version `v` decodes (readers decide).
// The snapshot keeps the file's bytes and its texts point into them: the overloads taking Bytes
// by value move them in and parse in place; the others copy the text once.
SnapshotRef decodeSnapshot(platform::Bytes&& bytes);
SnapshotRef decodeSnapshot(const platform::Bytes& bytes);
SnapshotRef decodeSnapshot(std::string_view bytes);
Decoded<SnapshotRef> diagnoseSnapshot(platform::Bytes&& bytes);
Decoded<SnapshotRef> diagnoseSnapshot(const platform::Bytes& bytes);

// done.json: a JSON array of strings; duplicates collapse.
std::optional<DoneSet> decodeDone(const platform::Bytes& bytes);
std::optional<DoneSet> decodeDone(std::string_view bytes);
Decoded<DoneSet> diagnoseDone(const platform::Bytes& bytes);

// ticks.json: a JSON object from reminder id to a number (ms); a repeated id: the last one counts.
std::optional<TickTable> decodeTicks(const platform::Bytes& bytes);
std::optional<TickTable> decodeTicks(std::string_view bytes);
Decoded<TickTable> diagnoseTicks(const platform::Bytes& bytes);

// ticks.json's content for a table; none when it cannot be encoded (a time that is not finite, an
// id that is not UTF-8). Every time reads back as the same double.
std::optional<std::string> encodeTicks(const TickTable& ticks);

// key.txt's content: the link key, without white space and line breaks at both ends; none when the
// bytes are not UTF-8.
std::optional<std::string> decodeKey(std::string_view bytes);

} // namespace larkspin
