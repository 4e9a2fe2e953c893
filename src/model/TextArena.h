#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace larkspin {

using Text = std::string_view;

// Storage for the texts of one snapshot that are not views into its input: those it made, and the
// blocks a decoder unescaped texts into, so a decoded snapshot is a handful of allocations however
// many strings it holds. Blocks never move, so the views handed out stay valid for the arena's
// life.
class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    TextArena(TextArena&&) = default;
    TextArena& operator=(TextArena&&) = default;

    // Makes room for at least this many bytes of text in one block (e.g. the input's size).
    void reserve(std::size_t bytes);
    Text keep(std::string_view text) {
        // Decoding keeps every text of a file: the common case stays inline.
        if (text.empty()) return {};
        if (!blocks_.empty()) {
            Block& last = blocks_.back();
            if (last.size - last.used >= text.size()) {
                char* at = reinterpret_cast<char*>(last.bytes.get() + last.used);
                last.used += text.size();
                std::memcpy(at, text.data(), text.size());
                return {at, text.size()};
            }
        }
        return keepInNewBlock(text);
    }
    std::span<const Text> keep(std::span<const Text> texts);

    // Takes blocks that texts already point into (a decoder's unescaped texts), to free them with
    // the arena.
    void adopt(std::vector<std::unique_ptr<std::uint8_t[]>> blocks);

private:
    char* allocate(std::size_t bytes, std::size_t align);
    Text keepInNewBlock(std::string_view text);

    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size = 0;
        std::size_t used = 0;
    };
    std::vector<Block> blocks_;
    std::vector<std::unique_ptr<std::uint8_t[]>> adopted_;
};

} // namespace larkspin
