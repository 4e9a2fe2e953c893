#pragma once
#include "preview/HttpMessage.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace preview {

// How long a connection may take and keep, and how much it may send.
struct ConnectionLimits {
    // From a request's first byte to its last: a client that trickles its request is cut off at
    // this deadline, not at each byte's.
    std::chrono::milliseconds request{3000};
    // How long an idle keep-alive connection is kept for its next request.
    std::chrono::milliseconds idle{2000};
    // How long a write may wait for the client to take the bytes.
    std::chrono::milliseconds write{5000};
    // Requests on one connection before it is closed, so that connections take turns.
    std::size_t requestsPerConnection = 100;
    // Largest request body taken, and longest request target.
    std::size_t body = 4096;
    std::size_t target = 8192;
    // Connections a burst may open before the server accepts them.
    int backlog = 1024;
};

// A request waiting for its answer. Answered once, from any thread; or turned into an event
// stream whose messages are sent as they come, until it is finished or its client goes.
class Exchange {
public:
    virtual ~Exchange() = default;
    virtual const HttpRequest& request() const = 0;
    // Sends the answer; the connection then waits for the next request, or closes when the
    // answer is a refusal or an error (its request might not have been read as meant).
    virtual void answer(HttpResponse response) = 0;
    // Sends the head of an endless answer (no Content-Length) and then `first`.
    virtual void openStream(HttpResponse head, std::string first) = 0;
    // One more part of an open stream.
    virtual void push(std::string part) = 0;
    // Ends an open stream and its connection.
    virtual void finish() = 0;
    // True once the client has closed its end or the connection failed.
    virtual bool gone() const = 0;
};

// An HTTP/1.1 server driven by events: every connection is a socket and a few buffers, read and
// written on one thread, so that idle, slow and streaming clients cost no thread. Requests are
// handed to `Handler` on that thread, which must not block: slow work goes elsewhere and
// answers the exchange from there.
class HttpServer {
public:
    using Handler = std::function<void(std::shared_ptr<Exchange>)>;
    // The answer to a request the server itself refuses (400, 413, 414), by status.
    using ErrorAnswer = std::function<HttpResponse(int status)>;

    HttpServer(ConnectionLimits limits, Handler handler, ErrorAnswer errorAnswer);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds to host:port (port 0: any free port) and returns the port, or none.
    std::optional<int> bind(const std::string& host, int port);
    // Answers requests until stop() is called.
    void run();
    // Ends run() and closes every connection; safe from any thread.
    void stop();
    // Runs `task` on the server's thread.
    void post(std::function<void()> task);
    // Runs `task` on the server's thread every `period` until the server stops; called before
    // run().
    void every(std::chrono::milliseconds period, std::function<void()> task);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace preview
