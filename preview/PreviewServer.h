#pragma once
#include "preview/Desktop.h"
#include "preview/HttpServer.h"
#include "preview/RequestGuard.h"
#include "preview/WorkerPool.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace preview {

// The preview host's HTTP side: the built-in page, the JSON API on the desktop, and one event
// stream per page that says when to fetch the state again. Every request first passes the guard.
// The event loop only reads, routes and writes: the desktop is asked on worker threads, pictures
// drawn on a pool of their own, and the same picture asked for again while it is drawn is
// drawn once for all who asked.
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
    struct Route {
        std::string method;
        std::regex path; // its groups are the answer's arguments
        bool draws;      // on the drawing pool, shared by identical requests
        std::function<HttpResponse(const HttpRequest&, const std::smatch&)> answer;
    };
    struct Stream {
        std::shared_ptr<Exchange> exchange;
        std::uint64_t seen;
        std::chrono::steady_clock::time_point lastWrite;
    };

    void routes();
    void handle(const std::shared_ptr<Exchange>& exchange);
    void openStream(const std::shared_ptr<Exchange>& exchange);
    void tellStreams();
    void answerOnWorker(const std::shared_ptr<Exchange>& exchange, const Route& route);
    void drawOnce(const std::shared_ptr<Exchange>& exchange, const Route& route);

    Desktop& desktop_;
    std::vector<Route> routes_;
    std::unique_ptr<RequestGuard> guard_;
    HttpServer server_;
    // On the server's thread only:
    std::vector<Stream> streams_;
    std::map<std::string, std::vector<std::shared_ptr<Exchange>>> drawing_; // by request
    // Stopped before the server goes, so that no answer outlives it.
    WorkerPool desktopWork_;
    WorkerPool drawingWork_;
};

} // namespace preview
