#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Output to a file for RapidJSON's Writer (an output stream: Put, Flush) and for whole pieces.
// Short bytes are copied into a buffer; long pieces of texts that outlive the output are only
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
    void append(std::string_view bytes);
    // `size` bytes of `text` from `at`. `text` must live, and keep those bytes, until the next
    // Flush (it may grow meanwhile: they are read by place when written).
    void refer(const std::string& text, std::size_t at, std::size_t size);
    void Flush();

    // How many bytes were given to the sink so far.
    std::uint64_t size() const { return flushed_ + referred_ + used_; }
    // Why writing failed (an errno: a full disk, a closed pipe), or 0; after a failure the rest
    // is dropped.
    int error() const { return error_; }

private:
    struct Segment {
        const std::string* text; // none: the buffer
        std::size_t at;
        std::size_t size;
    };

    void closeBufferSegment();
    void writeAll(const std::vector<Segment>& segments);

    std::FILE* out_;
    int fd_;
    int error_ = 0;
    std::vector<Segment> segments_;
    std::size_t segmentStart_ = 0; // of the buffer's bytes not yet in a segment
    std::uint64_t flushed_ = 0;
    std::uint64_t referred_ = 0; // since the last Flush
    char buffer_[64 * 1024];
    std::size_t used_ = 0;
};
