// Feeds arbitrary bytes to the snapshot decoder. Besides not crashing (the sanitizers watch every
// access), the quick and the diagnosing decoder must agree, and a fault must say where it is.
#include "model/Decoding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::Bytes padded(bytes);
    larkspin::SnapshotRef quick = larkspin::decodeSnapshot(padded);
    auto diagnosed = larkspin::diagnoseSnapshot(padded);
    if (bool(quick) != bool(diagnosed.value)) std::abort();
    if (quick) {
        // Every text is a view into the snapshot's own bytes or arena; reading them all must be
        // safe.
        std::size_t total = 0;
        for (const auto& reminder : quick->reminders) {
            total += reminder.id.size() + reminder.title.size() + reminder.list.size();
            for (auto colour : reminder.color)
                total += colour.size();
        }
        for (const auto& [key, text] : quick->words)
            total += key.size() + text.size();
        if (total > size) std::abort();
    } else if (diagnosed.fault.expected.empty()) {
        std::abort();
    }
    return 0;
}
