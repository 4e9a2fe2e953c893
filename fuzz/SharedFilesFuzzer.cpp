// Feeds arbitrary bytes to the readers of done.json, ticks.json and key.txt. A tick table that
// reads must write and read back the same; a key read is trimmed.
#include "model/Decoding.h"
#include "platform/foundation/text/UnicodeText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::Bytes padded(bytes);

    auto done = larkspin::decodeDone(padded);
    if (bool(done) != bool(larkspin::diagnoseDone(padded).value)) std::abort();

    auto ticks = larkspin::decodeTicks(padded);
    if (bool(ticks) != bool(larkspin::diagnoseTicks(padded).value)) std::abort();
    if (ticks) {
        auto written = larkspin::encodeTicks(*ticks);
        if (!written) std::abort();
        auto back = larkspin::decodeTicks(*written);
        if (!back || back->size() != ticks->size()) std::abort();
        for (const auto& [id, at] : *ticks) {
            auto found = back->find(id);
            if (found == back->end() || std::memcmp(&found->second, &at, sizeof at) != 0)
                std::abort();
        }
    }

    // Trimmed of white space and newlines at both ends; a byte-order mark counts only as the
    // file's first bytes, so one after leading spaces stays part of the key.
    if (auto key = larkspin::decodeKey(bytes))
        if (platform::trimmingWhitespaceAndNewlines(*key) != *key) std::abort();
    return 0;
}
