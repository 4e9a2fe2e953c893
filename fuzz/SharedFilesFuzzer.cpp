// Feeds arbitrary bytes to the readers of done.json, ticks.json and key.txt. A tick table that
// reads must write and read back the same; a key read once is already trimmed.
#include "model/Decoding.h"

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

    if (auto key = larkspin::decodeKey(bytes)) {
        auto again = larkspin::decodeKey(*key);
        if (!again || *again != *key) std::abort();
    }
    return 0;
}
