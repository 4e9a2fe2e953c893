#include "model/TextArena.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace larkspin {

namespace {
constexpr std::size_t minimumBlock = 4096;
}

void TextArena::reserve(std::size_t bytes) {
    if (!blocks_.empty() && blocks_.back().size - blocks_.back().used >= bytes) return;
    // Not zeroed: a large reserve costs only the pages that are written.
    Block block{std::make_unique_for_overwrite<std::byte[]>(bytes), bytes, 0};
    blocks_.push_back(std::move(block));
}

char* TextArena::allocate(std::size_t bytes, std::size_t align) {
    if (!blocks_.empty()) {
        Block& last = blocks_.back();
        std::size_t start = (last.used + align - 1) / align * align;
        if (start + bytes <= last.size) {
            last.used = start + bytes;
            return reinterpret_cast<char*>(last.bytes.get() + start);
        }
    }
    // A fresh block; new[] aligns it for any fundamental type.
    std::size_t size = std::max(bytes, minimumBlock);
    blocks_.push_back(Block{std::make_unique_for_overwrite<std::byte[]>(size), size, bytes});
    return reinterpret_cast<char*>(blocks_.back().bytes.get());
}

Text TextArena::keepInNewBlock(std::string_view text) {
    char* at = allocate(text.size(), 1);
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
}

std::span<const Text> TextArena::keep(std::span<const Text> texts) {
    if (texts.empty()) return {};
    auto* at = reinterpret_cast<Text*>(allocate(texts.size_bytes(), alignof(Text)));
    std::uninitialized_copy(texts.begin(), texts.end(), at);
    return {at, texts.size()};
}

void TextArena::adopt(std::vector<std::unique_ptr<std::uint8_t[]>> blocks) {
    adopted_.insert(adopted_.end(), std::make_move_iterator(blocks.begin()),
                    std::make_move_iterator(blocks.end()));
}

} // namespace larkspin
