#pragma once
// JSON written once and copied after: texts as RapidJSON's Writer writes them, and long lists
// kept as blocks of such pieces that an output refers to instead of writing them again.
#include "output/OutputSink.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/text/UnicodeText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <string_view>
#include <vector>

// Texts from the command line (a --place) may be any bytes; JSON holds UTF-8 only: each broken
// byte becomes U+FFFD.
std::string replacingBrokenBytes(std::string_view text);
// Whether the Writer writes this text as it stands between quotes (the same test for both).
using platform::needsNoEscaping;
// A text as the Writer writes it as a JSON string, quotes and all.
void appendQuoted(std::string& to, std::string_view value);

// A text as a JSON string, with any broken bytes replaced.
template <class Writer> void text(Writer& w, std::string_view value) {
    if (platform::isUtf8(value)) {
        w.String(value.data(), rapidjson::SizeType(value.size()));
    } else {
        std::string valid = replacingBrokenBytes(value);
        w.String(valid.data(), rapidjson::SizeType(valid.size()));
    }
}

// The pieces one after the other, with one allocation at most.
inline void appendAll(std::string& to, std::initializer_list<std::string_view> pieces) {
    const std::size_t at = to.size();
    std::size_t size = at;
    for (std::string_view piece : pieces)
        size += piece.size();
    to.resize(size); // one length and room check, not one per piece
    char* out = to.data() + at;
    for (std::string_view piece : pieces) {
        // An empty view may hold no pointer at all, which memcpy must not be given.
        if (!piece.empty()) std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    }
}

// A piece the Writer wrote, as a text.
template <class Write> std::string written(Write write) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    write(w);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// RapidJSON's compact Writer into an OutputSink, with strings that need no escape (nearly all)
// copied whole rather than looked at a character at a time: the same bytes, sooner.
class SinkWriter : public rapidjson::Writer<OutputSink> {
public:
    using Writer::Writer;

    bool String(const Ch* str, rapidjson::SizeType length, bool copy = false) {
        std::string_view value(str, length);
        if (!needsNoEscaping(value)) return Writer::String(str, length, copy);
        Prefix(rapidjson::kStringType);
        putPlain(value);
        return EndValue(true);
    }
    bool Key(const Ch* str, rapidjson::SizeType length, bool copy = false) {
        return String(str, length, copy);
    }
    // An array of the texts `text(item)` gives for each item, the same as a String each.
    template <class Items, class Text> bool Strings(const Items& items, Text text) {
        Prefix(rapidjson::kArrayType);
        os_->Put('[');
        bool first = true;
        for (const auto& item : items) {
            if (!first) os_->Put(',');
            first = false;
            std::string_view value = text(item);
            if (needsNoEscaping(value)) {
                putPlain(value);
            } else {
                quoted_.clear();
                appendQuoted(quoted_, value);
                os_->append(quoted_);
            }
        }
        os_->Put(']');
        return EndValue(true);
    }

private:
    void putPlain(std::string_view value) {
        os_->Put('"');
        os_->append(value);
        os_->Put('"');
    }

    std::string quoted_;
};

// Texts as JSON strings, each followed by a comma, made once each and kept side by side in one
// block.
class JsonTexts {
public:
    // Room for `count` texts of `bytes` in all (plain ones: those with escapes take more).
    void reserve(std::size_t count, std::size_t bytes) {
        pieces_.reserve(count);
        block_.reserve(bytes + 3 * count); // the quotes and the comma
    }
    std::uint32_t add(std::string_view value) {
        auto at = std::uint32_t(block_.size());
        if (needsNoEscaping(
                value)) { // nearly always: quotes, the bytes and a comma, written in place
            block_.resize(block_.size() + value.size() + 3);
            char* out = block_.data() + at;
            out[0] = '"';
            if (!value.empty()) std::memcpy(out + 1, value.data(), value.size());
            out[value.size() + 1] = '"';
            out[value.size() + 2] = ',';
        } else {
            appendQuoted(block_, value);
            block_.push_back(',');
        }
        pieces_.push_back({at, std::uint32_t(block_.size()) - at});
        return std::uint32_t(pieces_.size() - 1);
    }

    // A text's bytes, with its quotes and comma, on average.
    std::size_t averageBytes() const {
        return pieces_.empty() ? 0 : block_.size() / pieces_.size();
    }

    // With its comma.
    std::string_view operator[](std::uint32_t index) const {
        Piece piece = pieces_[index];
        return std::string_view(block_).substr(piece.at, piece.size);
    }
    // Without its comma.
    std::string_view text(std::uint32_t index) const {
        Piece piece = pieces_[index];
        return std::string_view(block_).substr(piece.at, piece.size - 1);
    }

private:
    struct Piece {
        std::uint32_t at = 0;
        std::uint32_t size = 0; // with the comma
    };

    std::string block_;
    std::vector<Piece> pieces_;
};

// A long list's pieces (each with its comma), kept by blocks of items, each block's pieces side
// by side in one text. Writing the list refers to the blocks' texts; a changed item is put in
// its place in its block. The output may still have to write a block's old bytes: then the block
// is copied first, and the sink keeps the old text until it has written it.
class ListBlocks {
public:
    // For `items` pieces of about `itemBytes` each.
    ListBlocks(std::size_t items, std::size_t itemBytes)
        : itemBytes_(itemBytes), size_(blockSize(items, itemBytes)),
          blocks_((items + size_ - 1) / size_) {
        for (std::size_t b = 0; b < blocks_.size(); ++b)
            blocks_[b].ends.assign(std::min(size_, items - b * size_), 0);
    }

    // Every item's piece anew: `write(item, to)` appends it to `to`, or nothing when the item is
    // not in the list.
    template <class Write> void assign(OutputSink& sink, Write write) {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            Block& block = writable(sink, blocks_[b], false);
            block.bytes.clear();
            block.bytes.reserve(block.ends.size() * itemBytes_ * 5 / 4); // grown once at most
            for (std::size_t i = 0; i < block.ends.size(); ++i) {
                write(b * size_ + i, block.bytes);
                block.ends[i] = std::uint32_t(block.bytes.size());
            }
        }
    }

    // One item's piece anew (nothing: it is not in the list).
    void set(OutputSink& sink, std::size_t item, std::string_view piece) {
        Block& block = blocks_[item / size_];
        const std::size_t i = item % size_;
        const std::uint32_t start = i == 0 ? 0 : block.ends[i - 1];
        const std::uint32_t end = block.ends[i];
        if (std::string_view(block.bytes).substr(start, end - start) == piece) return;
        writable(sink, block, true).bytes.replace(start, end - start, piece);
        const auto grown = std::uint32_t(piece.size()) - (end - start); // wraps when it shrank
        for (std::size_t j = i; j < block.ends.size(); ++j)
            block.ends[j] += grown;
    }

    // The list's pieces, without the last one's comma.
    void write(OutputSink& sink) {
        std::size_t last = blocks_.size();
        for (std::size_t b = 0; b < blocks_.size(); ++b)
            if (!blocks_[b].bytes.empty()) last = b;
        for (std::size_t b = 0; b < blocks_.size() && last < blocks_.size(); ++b) {
            Block& block = blocks_[b];
            if (block.bytes.empty()) continue;
            if (sink.refer(
                    std::string_view(block.bytes).substr(0, block.bytes.size() - (b == last))))
                block.referredIn = sink.flushes();
        }
    }

private:
    // A changed item costs its block's bytes moved (or copied), and each block is one piece for
    // the output to take: blocks of about the square root of the items keep both few. A block
    // of a few KiB costs little more to copy than to refer to, so no block is made smaller.
    static std::size_t blockSize(std::size_t items, std::size_t itemBytes) {
        constexpr std::size_t fewBytes = 4096;
        return std::max({std::size_t(16), std::bit_ceil(std::size_t(std::sqrt(double(items)))),
                         fewBytes / std::max<std::size_t>(itemBytes, 1)});
    }

    struct Block {
        std::string bytes;
        std::vector<std::uint32_t> ends;       // where each item's piece ends in `bytes`
        std::uint64_t referredIn = UINT64_MAX; // the sink's flushes when last referred to
    };

    // The block, safe to change: when the sink may still write its bytes, it keeps them, and the
    // block goes on in a copy (of its bytes, when they are `kept` on). Once the sink holds a good
    // write's worth, writing it costs less than copying blocks (and keeping the old ones): it is
    // written, and the block changes in place.
    static Block& writable(OutputSink& sink, Block& block, bool kept) {
        if (block.referredIn == sink.flushes() && sink.pending() >= OutputSink::goodWrite)
            sink.Flush();
        if (block.referredIn == sink.flushes()) {
            std::string copy = sink.spare();
            if (kept) copy.assign(block.bytes);
            sink.keep(std::move(block.bytes));
            block.bytes = std::move(copy);
            block.referredIn = UINT64_MAX;
        }
        return block;
    }

    std::size_t itemBytes_;
    std::size_t size_;
    std::vector<Block> blocks_;
};
