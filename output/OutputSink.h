#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/uio.h>
#include <vector>

// Output to a file for RapidJSON's Writer (an output stream: Put, Flush) and for whole pieces.
// Short bytes are copied into a buffer; long pieces that stay put until the next Flush are only
// referred to, and everything is handed to the system in order, many pieces per call (writev):
// a large answer made mostly of pieces already made is written without copying them again.
class OutputSink {
public:
    using Ch = char;

    // Whatever `out` holds in its own buffer is written first.
    explicit OutputSink(std::FILE* out);
    ~OutputSink() { Flush(); }
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    void Put(char c) {
        if (used_ == sizeof buffer_) Flush();
        buffer_[used_++] = c;
    }
    void append(std::string_view bytes) {
        if (bytes.size() <= sizeof buffer_ - used_) { // nearly always: straight into the buffer
            std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        } else {
            appendInParts(bytes);
        }
    }
    // Bytes that stay where they are, unchanged, until the next Flush. Answers whether they
    // were referred to (short ones are copied at once).
    bool refer(std::string_view bytes);
    void Flush();

    // A text that what was referred to since the last Flush may lie in: kept, unchanged, until
    // then. `spare()` hands back an empty text, from those kept before when there is one.
    void keep(std::string&& text);
    std::string spare();
    // How many times the sink was flushed: bytes referred to are safe to change once it moved.
    std::uint64_t flushes() const { return flushes_; }
    // How many bytes the next Flush writes; and how many are a good write (the buffer's size).
    std::uint64_t pending() const { return referred_ + used_; }
    static constexpr std::size_t goodWrite = 64 * 1024;

    // How many bytes were given to the sink so far.
    std::uint64_t size() const { return flushed_ + pending(); }
    // Why writing failed (an errno: a full disk, a closed pipe), or 0; after a failure the rest
    // is dropped.
    int error() const { return error_; }

private:
    void appendInParts(std::string_view bytes);
    void closeBufferSegment();
    void writeAll();

    std::FILE* out_;
    int fd_;
    int error_ = 0;
    std::vector<iovec> segments_;  // what the next Flush writes, in order
    std::size_t segmentStart_ = 0; // of the buffer's bytes not yet in a segment
    std::uint64_t flushed_ = 0;
    std::uint64_t referred_ = 0; // since the last Flush
    std::uint64_t flushes_ = 0;
    std::vector<std::string> kept_, spares_;
    char buffer_[goodWrite];
    std::size_t used_ = 0;
};
