#include "serve/ConnectionServer.h"

#include "platform/foundation/Connection.h"

#include <string>

namespace serve {
namespace {

using Clock = std::chrono::steady_clock;

// True when a response's head starts with a 4xx or 5xx status line.
bool refusal(std::string_view head) {
    constexpr std::string_view prefix = "HTTP/1.1 ";
    return head.starts_with(prefix) && head.size() > prefix.size() &&
           (head[prefix.size()] == '4' || head[prefix.size()] == '5');
}

// Tells the client that the connection closes after this response, in place of keeping it.
void sayClose(std::string& head) {
    std::size_t keep = head.find("\r\nKeep-Alive: ");
    if (keep != std::string::npos) head.erase(keep, head.find("\r\n", keep + 2) - keep);
    if (head.find("\r\nConnection: close\r\n") != std::string::npos) return;
    std::size_t end = head.find("\r\n\r\n");
    if (end != std::string::npos) head.insert(end, "\r\nConnection: close");
}

// One request and its response on a connection, as cpp-httplib reads and writes them. Reads are
// buffered (the request line is read a byte at a time) and end at the request's deadline. The
// first write of a response (its headers) waits for the next one (its body, or an event
// stream's first message), so that both leave in one segment. A refusal or an error may have
// been answered before its body was read: the connection then closes after it, so that the
// unread body is never taken for a request.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(const platform::Connection& connection, const ConnectionLimits& limits,
                     std::string& buffered)
        : connection_(connection), limits_(limits), buffered_(buffered),
          deadline_(Clock::now() + limits.request) {}

    bool is_readable() const override {
        return !buffered_.empty() || connection_.waitReadable(deadline_);
    }
    // False once the client has gone: an event stream then ends at once.
    bool is_writable() const override { return !connection_.peerGone(); }

    ssize_t read(char* into, size_t size) override {
        if (buffered_.empty()) {
            char chunk[4096];
            long got = connection_.read(chunk, sizeof chunk, deadline_);
            if (got <= 0) return got;
            buffered_.assign(chunk, std::size_t(got));
        }
        std::size_t taken = std::min(size, buffered_.size());
        buffered_.copy(into, taken);
        buffered_.erase(0, taken);
        return ssize_t(taken);
    }

    ssize_t write(const char* bytes, size_t size) override {
        if (!headersHeld_) {
            held_.assign(bytes, size);
            headersHeld_ = true;
            closes_ = refusal(held_);
            if (closes_) sayClose(held_);
            return ssize_t(size);
        }
        held_.append(bytes, size);
        return flush() ? ssize_t(size) : -1;
    }

    // Sends what is held back; true when it all went.
    bool flush() {
        if (held_.empty()) return true;
        bool sent = connection_.write(held_.data(), held_.size(), Clock::now() + limits_.write);
        held_.clear();
        return sent;
    }

    // True when the connection must close after this response.
    bool closes() const { return closes_; }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        connection_.remoteAddress(ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        connection_.localAddress(ip, port);
    }
    socket_t socket() const override { return connection_.socket(); }

private:
    const platform::Connection& connection_;
    const ConnectionLimits& limits_;
    std::string& buffered_; // read past the request's end: the next request's start
    const Clock::time_point deadline_;
    std::string held_;
    bool headersHeld_ = false;
    bool closes_ = false;
};

} // namespace

bool ConnectionServer::process_and_close_socket(socket_t sock) {
    platform::sendWithoutDelay(sock);
    // The listening socket is closed as soon as stop() is called: every wait ends then.
    platform::Connection connection(sock, [this] { return stopping(); });
    std::string buffered;
    bool ok = true;
    for (std::size_t left = limits_.requestsPerConnection; left > 0 && !stopping(); --left) {
        if (buffered.empty() && !connection.waitReadable(Clock::now() + limits_.idle)) break;
        ConnectionStream stream(connection, limits_, buffered);
        bool closed = false;
        ok = process_request(stream, left == 1, closed, nullptr);
        ok = stream.flush() && ok;
        if (!ok || closed || stream.closes()) break;
    }
    return ok;
}

} // namespace serve
