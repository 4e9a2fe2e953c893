#pragma once
#include <chrono>
#include <cstddef>
#include <httplib.h>

namespace serve {

// How long a connection may take and keep.
struct ConnectionLimits {
    // From a request's first byte to its last (headers and the small bodies this server takes):
    // a client that trickles its headers is cut off at this deadline, not at each byte's.
    std::chrono::milliseconds request{3000};
    // How long an idle keep-alive connection is kept for its next request.
    std::chrono::milliseconds idle{2000};
    // How long a write may wait for the client to take the bytes.
    std::chrono::milliseconds write{5000};
    // Requests on one connection before it is closed, so that connections take turns.
    std::size_t requestsPerConnection = 100;
};

// The HTTP server with its connections handled here rather than by cpp-httplib's own loop (its
// version here has no deadline for a request as a whole, notices a stopping server only after
// its read timeouts, sends a response's headers and body in separate writes and cannot tell that
// a client of an event stream has gone until it writes). Routing, parsing and the answers stay
// cpp-httplib's, through its process_request.
class ConnectionServer : public httplib::Server {
public:
    explicit ConnectionServer(ConnectionLimits limits = {}) : limits_(limits) {
        // What the Keep-Alive header tells clients, so that none reuses a connection closed here.
        set_keep_alive_max_count(limits.requestsPerConnection);
        set_keep_alive_timeout(
            std::chrono::duration_cast<std::chrono::seconds>(limits.idle).count());
    }

    // True once stop() was called.
    bool stopping() const { return svr_sock_ == INVALID_SOCKET; }

private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
};

} // namespace serve
