#include "output/OutputSink.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

// Pieces shorter than this are copied: a system call's worth of bookkeeping is not worth it.
constexpr std::size_t shortestReferred = 512;
constexpr std::size_t segmentsPerCall = IOV_MAX < 1024 ? IOV_MAX : 1024;

} // namespace

OutputSink::OutputSink(std::FILE* out) : out_(out), fd_(-1) {
    std::fflush(out_);
    fd_ = fileno(out_);
    segments_.reserve(segmentsPerCall + 1); // a call's worth, and the buffer's segment
}

void OutputSink::appendInParts(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == sizeof buffer_) Flush();
        std::size_t part = std::min(bytes.size(), sizeof buffer_ - used_);
        std::memcpy(buffer_ + used_, bytes.data(), part);
        used_ += part;
        bytes.remove_prefix(part);
    }
}

bool OutputSink::refer(std::string_view bytes) {
    if (bytes.size() < shortestReferred) {
        append(bytes);
        return false;
    }
    closeBufferSegment();
    segments_.push_back({const_cast<char*>(bytes.data()), bytes.size()});
    referred_ += bytes.size();
    if (segments_.size() >= segmentsPerCall) Flush();
    return true;
}

void OutputSink::keep(std::string&& text) {
    kept_.push_back(std::move(text));
}

std::string OutputSink::spare() {
    if (spares_.empty()) return {};
    std::string text = std::move(spares_.back());
    spares_.pop_back();
    text.clear();
    return text;
}

void OutputSink::closeBufferSegment() {
    if (used_ > segmentStart_)
        segments_.push_back({buffer_ + segmentStart_, used_ - segmentStart_});
    segmentStart_ = used_;
}

void OutputSink::Flush() {
    closeBufferSegment();
    writeAll();
    flushed_ += referred_ + used_;
    segments_.clear();
    referred_ = used_ = segmentStart_ = 0;
    ++flushes_;
    for (std::string& text : kept_)
        spares_.push_back(std::move(text));
    kept_.clear();
}

void OutputSink::writeAll() {
    if (error_ || segments_.empty()) return;
    if (fd_ < 0) { // a stream with no file behind it (a string stream): through stdio
        for (const iovec& piece : segments_)
            if (std::fwrite(piece.iov_base, 1, piece.iov_len, out_) != piece.iov_len) error_ = EIO;
        return;
    }
    std::size_t first = 0;
    while (first < segments_.size()) {
        int count = int(std::min(segments_.size() - first, segmentsPerCall));
        ssize_t written = ::writev(fd_, segments_.data() + first, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            error_ = errno; // a closed pipe or a full disk: the rest cannot be written either
            return;
        }
        // Past what was written whole, then into the piece written in part.
        auto left = std::size_t(written);
        while (first < segments_.size() && left >= segments_[first].iov_len)
            left -= segments_[first++].iov_len;
        if (left > 0) {
            segments_[first].iov_base = static_cast<char*>(segments_[first].iov_base) + left;
            segments_[first].iov_len -= left;
        }
    }
}
