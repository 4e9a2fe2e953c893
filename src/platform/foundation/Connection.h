#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// One accepted TCP connection of a server, by its descriptor: waits that end at a deadline or
// when the server stops, whole writes, and a look at whether the peer has gone. Shuts the
// connection down and closes it at the end of its life.
class Connection {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    // Asked while waiting: true when the server stops and every wait should end.
    using Stopping = std::function<bool()>;

    Connection(int socket, Stopping stopping);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int socket() const { return socket_; }

    // Waits until bytes (or the peer's end) can be read; false at the deadline or when stopping.
    bool waitReadable(Deadline deadline) const;
    // Reads what has arrived, waiting until the deadline at most: the count, 0 at the peer's end,
    // or -1 when the deadline passed, the server stops or the read failed.
    long read(char* into, std::size_t size, Deadline deadline) const;
    // Writes all bytes, waiting until the deadline at most for room; false when that fails.
    bool write(const char* bytes, std::size_t size, Deadline deadline) const;
    // True when the peer has closed or reset the connection (checked now, without waiting).
    bool peerGone() const;

    void remoteAddress(std::string& ip, int& port) const;
    void localAddress(std::string& ip, int& port) const;

private:
    // poll(2) for `events` until the deadline, in short slices so that stopping is noticed.
    bool waitFor(short events, Deadline deadline) const;

    int socket_;
    Stopping stopping_;
};

// Options for a server's listening socket, set before it is bound: the address can be taken
// again at once after a restart (SO_REUSEADDR), but never shared with another live server
// (no SO_REUSEPORT: a second server on the port must fail to bind).
void exclusiveListeningOptions(int socket);
// Asks for a longer queue of connections not yet accepted on a socket that already listens.
bool widenListenBacklog(int socket, int backlog);
// Sends small writes at once (TCP_NODELAY): a response's parts must not wait for an
// acknowledgement.
void sendWithoutDelay(int socket);

} // namespace platform
