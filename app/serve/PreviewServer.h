#pragma once
#include "serve/Desktop.h"
#include "serve/RequestGuard.h"

#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
class DataSink;
} // namespace httplib

namespace serve {

struct StreamState;

// The preview host's HTTP side: the built-in page, the JSON API on the desktop, and one event
// stream per page that says when to fetch the state again. Every request first passes the guard.
class PreviewServer {
public:
    // Largest request body taken; the API's bodies are a few short members.
    static constexpr std::size_t bodyLimit = 4096;

    explicit PreviewServer(Desktop& desktop);
    ~PreviewServer();

    // Binds to host:port (port 0: any free port) and returns the port, or none with `error`.
    std::optional<int> bind(const std::string& host, int port, std::string& error);
    // Answers requests until stop() is called.
    void run();
    // Ends run(); safe to call from another thread.
    void stop();

private:
    void routes();
    bool streamEvents(StreamState& state, httplib::DataSink& sink);

    Desktop& desktop_;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<RequestGuard> guard_;
    int listening_ = -1;
    std::atomic<std::size_t> openStreams_{0};
};

} // namespace serve
