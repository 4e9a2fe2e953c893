#pragma once
// JSON written once and copied after: texts as RapidJSON's Writer writes them, and blocks of such
// pieces that an output refers to in runs instead of writing them again.
#include "OutputSink.h"
#include "platform/foundation/UnicodeText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <string_view>
#include <vector>

// Texts from the command line (a --place) may be any bytes; JSON holds UTF-8 only: each broken
// byte becomes U+FFFD.
std::string replacingBrokenBytes(std::string_view text);
// Whether the Writer writes this text as it stands between quotes.
bool plain(std::string_view value);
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

inline std::string_view boolean(bool value) {
    return value ? "true" : "false";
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
        if (!plain(value)) return Writer::String(str, length, copy);
        Prefix(rapidjson::kStringType);
        os_->Put('"');
        os_->append(value);
        os_->Put('"');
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
            quoted_.clear();
            appendQuoted(quoted_, text(item));
            os_->append(quoted_);
        }
        os_->Put(']');
        return EndValue(true);
    }

private:
    std::string quoted_;
};

// Where a piece stands in a block of pieces.
struct Piece {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
};

// Appends a piece that `write` writes, and its comma, to a block; answers where it stands.
template <class Write> Piece appendPiece(std::string& block, Write write) {
    auto at = std::uint32_t(block.size());
    write(block);
    block.push_back(',');
    return {at, std::uint32_t(block.size()) - at};
}

// Pieces of a block, written in turn: those that lie side by side in the block in one go. Each
// piece ends in a comma; the last one's is left out.
class Runs {
public:
    Runs(OutputSink& sink, const std::string& block) : sink_(sink), block_(block) {}

    void add(Piece piece) {
        if (piece.at != end_ || start_ == end_) {
            flush(0);
            start_ = piece.at;
        }
        end_ = piece.at + piece.size;
    }
    ~Runs() { flush(1); }

private:
    void flush(std::uint32_t dropped) {
        if (start_ != end_) sink_.refer(block_, start_, end_ - start_ - dropped);
        start_ = end_ = 0;
    }

    OutputSink& sink_;
    const std::string& block_; // may grow between pieces: held by reference, read by offset
    std::uint32_t start_ = 0, end_ = 0;
};

// Texts as JSON strings followed by a comma, made once each and kept side by side in one block,
// so that a list of neighbours is one run of it.
class JsonTexts {
public:
    std::uint32_t add(std::string_view value) {
        pieces_.push_back(appendPiece(block_, [&](std::string& to) { appendQuoted(to, value); }));
        return std::uint32_t(pieces_.size() - 1);
    }

    Piece operator[](std::uint32_t index) const { return pieces_[index]; }
    // Without its comma.
    std::string_view text(std::uint32_t index) const {
        Piece piece = pieces_[index];
        return std::string_view(block_).substr(piece.at, piece.size - 1);
    }
    const std::string& block() const { return block_; }

private:
    std::string block_;
    std::vector<Piece> pieces_;
};

// The details of each row or meeting as last written, and what they said then: written again
// only when that changes.
class KeptDetails {
public:
    explicit KeptDetails(std::size_t items) : kept_(items) {}

    template <class Write> Piece piece(std::size_t item, std::uint8_t state, Write write) {
        Kept& kept = kept_[item];
        if (kept.state != state) kept = {appendPiece(block_, write), state};
        return kept.piece;
    }
    const std::string& block() const { return block_; }

private:
    struct Kept {
        Piece piece;
        std::uint8_t state = 0xFF; // none yet
    };
    std::vector<Kept> kept_;
    std::string block_;
};

// The runs of a long list's pieces, kept by blocks of items: writing the list again walks only
// the blocks where an item changed since it was last written. `pieceOf(item)` answers the item's
// piece, or none when the item is not in the list.
class BlockRuns {
public:
    explicit BlockRuns(std::size_t items) : items_(items), blocks_((items + size - 1) / size) {}

    void changed(std::size_t item) { blocks_[item / size].known = false; }
    void changedAll() {
        for (Block& block : blocks_)
            block.known = false;
    }

    template <class PieceOf> void write(Runs& runs, PieceOf pieceOf) {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            Block& block = blocks_[b];
            if (!block.known) walk(block, b * size, std::min(items_, (b + 1) * size), pieceOf);
            for (Piece run : block.runs)
                runs.add(run);
        }
    }

private:
    static constexpr std::size_t size = 64;
    struct Block {
        std::vector<Piece> runs;
        bool known = false;
    };

    template <class PieceOf>
    static void walk(Block& block, std::size_t first, std::size_t end, PieceOf pieceOf) {
        block.runs.clear();
        for (std::size_t item = first; item < end; ++item) {
            std::optional<Piece> piece = pieceOf(item);
            if (!piece) continue;
            if (!block.runs.empty() && block.runs.back().at + block.runs.back().size == piece->at)
                block.runs.back().size += piece->size;
            else
                block.runs.push_back(*piece);
        }
        block.known = true;
    }

    std::size_t items_;
    std::vector<Block> blocks_;
};
