#include "preview/HttpServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <atomic>
#include <deque>
#include <optional>
#include <sys/resource.h>
#include <unordered_set>

namespace preview {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using error_code = boost::system::error_code;

// How long a closing connection keeps reading what its client still sends, so that the answer
// already written is not cut off by a reset.
constexpr std::chrono::milliseconds lingering{1000};
// A request's head (request line and headers) beyond the longest target.
constexpr std::size_t headFields = 8192;

bool knownMethod(std::string_view method) {
    for (std::string_view known :
         {"GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH"})
        if (method == known) return true;
    return false;
}

std::string text(beast::string_view view) {
    return std::string(view.data(), view.size());
}

std::string statusLine(int status) {
    auto reason = http::obsolete_reason(http::int_to_status(unsigned(status)));
    return "HTTP/1.1 " + std::to_string(status) + " " + text(reason) + "\r\n";
}

std::string headerLines(const HttpResponse& response) {
    std::string lines;
    for (const auto& [name, value] : response.headers)
        lines += name + ": " + value + "\r\n";
    return lines;
}

std::string chunk(std::string_view part) {
    char size[24];
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    return size + std::string(part) + "\r\n";
}

HttpRequest requestOf(const http::request<http::string_body>& message) {
    HttpRequest request;
    request.method = text(message.method_string());
    std::string target = text(message.target());
    std::size_t question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos) request.query = target.substr(question + 1);
    for (const auto& field : message)
        request.headers.emplace_back(text(field.name_string()), text(field.value()));
    request.body = message.body();
    return request;
}

} // namespace

struct HttpServer::Impl {
    class Session;
    class Pending;

    Impl(ConnectionLimits limits, Handler handler, ErrorAnswer errorAnswer)
        : limits(limits), handler(std::move(handler)), errorAnswer(std::move(errorAnswer)) {}

    void accept();
    void closeAll();

    net::io_context io{1};
    tcp::acceptor acceptor{io};
    net::steady_timer acceptPause{io};
    ConnectionLimits limits;
    Handler handler;
    ErrorAnswer errorAnswer;
    std::unordered_set<std::shared_ptr<Session>> sessions; // touched on the server's thread only
    // A task run every period on the server's thread.
    struct Repeating {
        Repeating(net::io_context& io, std::chrono::milliseconds period, std::function<void()> task,
                  const std::atomic<bool>& stopping)
            : timer(io), period(period), task(std::move(task)), stopping(stopping) {}
        void schedule() {
            timer.expires_after(period);
            timer.async_wait([this](error_code error) {
                if (error || stopping) return;
                task();
                schedule();
            });
        }
        net::steady_timer timer;
        std::chrono::milliseconds period;
        std::function<void()> task;
        const std::atomic<bool>& stopping;
    };
    std::vector<std::unique_ptr<Repeating>> timers;
    std::atomic<bool> stopping{false};
};

// One connection: read a request, hand it on, write its answer, and again; or hold it as an
// event stream. Everything here runs on the server's thread.
class HttpServer::Impl::Session : public std::enable_shared_from_this<Session> {
public:
    Session(Impl& server, tcp::socket socket)
        : server_(server), socket_(std::move(socket)), deadline_(server.io) {}

    void start() { awaitRequest(); }

    // Sends `bytes`; afterwards the connection reads its next request, or closes when `last`.
    void send(std::string bytes, bool last) {
        if (closed_) return;
        outbox_.push_back(std::move(bytes));
        last_ = last_ || last;
        flush();
    }

    void stream(std::string bytes) {
        if (closed_) return;
        streaming_ = true;
        outbox_.push_back(std::move(bytes));
        flush();
        watchForGone();
    }

    void close() {
        if (closed_) return;
        closed_ = true;
        gone_ = true;
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        deadline_.cancel();
        server_.sessions.erase(shared_from_this());
    }

    bool gone() const { return gone_; }

private:
    // Closes the connection when `after` passes, unless armed again or disarmed first.
    void arm(std::chrono::milliseconds after) {
        std::uint64_t armed = ++armings_;
        deadline_.expires_after(after);
        deadline_.async_wait([self = shared_from_this(), armed](error_code error) {
            if (!error && armed == self->armings_) self->close();
        });
    }
    void disarm() {
        ++armings_;
        deadline_.cancel();
    }

    void awaitRequest() {
        if (closed_ || server_.stopping) return close();
        if (served_ >= server_.limits.requestsPerConnection) return close();
        if (buffer_.size() > 0) return readHead();
        arm(server_.limits.idle);
        socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](error_code error) {
            if (error || self->closed_) return self->close();
            self->readHead();
        });
    }

    void readHead() {
        parser_.emplace();
        parser_->header_limit(std::uint32_t(server_.limits.target + headFields));
        parser_->body_limit(server_.limits.body);
        arm(server_.limits.request);
        http::async_read_header(
            socket_, buffer_, *parser_,
            [self = shared_from_this()](error_code error, std::size_t) { self->onHead(error); });
    }

    void onHead(error_code error) {
        if (closed_) return;
        if (error) return failed(error);
        const auto& message = parser_->get();
        if (message.target().size() > server_.limits.target) return refuse(414);
        if (!knownMethod(text(message.method_string()))) return refuse(400);
        if (auto length = parser_->content_length(); length && *length > server_.limits.body)
            return refuse(413);
        if (parser_->is_done()) return onRequest();
        http::async_read(socket_, buffer_, *parser_,
                         [self = shared_from_this()](error_code error, std::size_t) {
                             if (self->closed_) return;
                             if (error) return self->failed(error);
                             self->onRequest();
                         });
    }

    // A request that could not be read: the client went or ran out of time (closed without a
    // word), or sent what is no HTTP request (a refusal).
    void failed(error_code error) {
        if (error == http::error::end_of_stream || error == net::error::eof ||
            error == net::error::operation_aborted || error == net::error::bad_descriptor ||
            error == net::error::connection_reset)
            return close();
        if (error == http::error::body_limit) return refuse(413);
        if (error == http::error::partial_message) return close();
        refuse(400);
    }

    void refuse(int status) {
        disarm();
        parser_.reset();
        ++served_;
        HttpResponse response = server_.errorAnswer(status);
        send(statusLine(status) + headerLines(response) +
                 "Content-Length: " + std::to_string(response.body.size()) +
                 "\r\nConnection: close\r\n\r\n" + response.body,
             true);
    }

    void onRequest();

    void flush() {
        if (writing_ || outbox_.empty() || closed_) return;
        writing_ = true;
        arm(server_.limits.write);
        net::async_write(socket_, net::buffer(outbox_.front()),
                         [self = shared_from_this()](error_code error, std::size_t) {
                             self->writing_ = false;
                             if (self->closed_) return;
                             self->outbox_.pop_front();
                             if (error) return self->close();
                             self->written();
                         });
    }

    void written() {
        if (!outbox_.empty()) return flush();
        disarm();
        if (last_) return linger();
        if (!streaming_) awaitRequest();
    }

    // Says no more, then reads and drops what the client still sends for a moment before
    // closing, so that the answer reaches it whole.
    void linger() {
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        arm(lingering);
        // An event stream already reads until its client goes.
        if (!watching_) drain();
    }
    void drain() {
        socket_.async_read_some(net::buffer(scratch_),
                                [self = shared_from_this()](error_code error, std::size_t) {
                                    if (error || self->closed_) return self->close();
                                    self->drain();
                                });
    }

    // An event stream's client sends nothing more; a read that ends means it has gone.
    void watchForGone() {
        if (watching_) return;
        watching_ = true;
        socket_.async_read_some(net::buffer(scratch_),
                                [self = shared_from_this()](error_code error, std::size_t) {
                                    self->watching_ = false;
                                    if (error || self->closed_) return self->close();
                                    self->watchForGone();
                                });
    }

    Impl& server_;
    tcp::socket socket_;
    net::steady_timer deadline_;
    std::uint64_t armings_ = 0;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::size_t served_ = 0;
    std::deque<std::string> outbox_;
    std::array<char, 4096> scratch_;
    bool writing_ = false, last_ = false, streaming_ = false, watching_ = false, closed_ = false;
    std::atomic<bool> gone_{false};
};

// A request handed on, answered later from any thread: its answer goes back to the server's
// thread to be written.
class HttpServer::Impl::Pending final : public Exchange {
public:
    Pending(Impl& server, std::shared_ptr<Session> session, HttpRequest request, bool keepAlive)
        : server_(server), session_(std::move(session)), request_(std::move(request)),
          keepAlive_(keepAlive) {}

    const HttpRequest& request() const override { return request_; }

    void answer(HttpResponse response) override {
        // A refusal or an error may come before the request was understood as meant: nothing
        // more is read from its connection.
        bool last = !keepAlive_ || response.status >= 400;
        std::string bytes = statusLine(response.status) + headerLines(response) +
                            "Content-Length: " + std::to_string(response.body.size()) + "\r\n" +
                            (last ? "Connection: close\r\n" : keepAliveLine()) + "\r\n";
        if (request_.method != "HEAD") bytes += response.body;
        net::post(server_.io, [session = session_, bytes = std::move(bytes), last]() mutable {
            session->send(std::move(bytes), last);
        });
    }

    void openStream(HttpResponse head, std::string first) override {
        std::string bytes = statusLine(head.status) + headerLines(head) +
                            "Transfer-Encoding: chunked\r\n\r\n" + chunk(first);
        net::post(server_.io, [session = session_, bytes = std::move(bytes)]() mutable {
            session->stream(std::move(bytes));
        });
    }

    void push(std::string part) override {
        net::post(server_.io, [session = session_, bytes = chunk(part)]() mutable {
            session->send(std::move(bytes), false);
        });
    }

    void finish() override {
        net::post(server_.io, [session = session_] { session->send("0\r\n\r\n", true); });
    }

    bool gone() const override { return session_->gone(); }

private:
    std::string keepAliveLine() const {
        auto idle = std::chrono::duration_cast<std::chrono::seconds>(server_.limits.idle);
        return "Keep-Alive: timeout=" + std::to_string(idle.count()) +
               ", max=" + std::to_string(server_.limits.requestsPerConnection) + "\r\n";
    }

    Impl& server_;
    std::shared_ptr<Session> session_;
    HttpRequest request_;
    bool keepAlive_;
};

void HttpServer::Impl::Session::onRequest() {
    disarm();
    ++served_;
    bool keepAlive = parser_->keep_alive() && served_ < server_.limits.requestsPerConnection &&
                     !server_.stopping;
    HttpRequest request = requestOf(parser_->get());
    parser_.reset();
    server_.handler(
        std::make_shared<Pending>(server_, shared_from_this(), std::move(request), keepAlive));
}

void HttpServer::Impl::accept() {
    acceptor.async_accept([this](error_code error, tcp::socket socket) {
        if (!acceptor.is_open() || stopping) return;
        if (error) {
            // Out of descriptors: wait for connections to close rather than spin.
            acceptPause.expires_after(std::chrono::milliseconds(50));
            acceptPause.async_wait([this](error_code) { accept(); });
            return;
        }
        // A response's parts must not wait for an acknowledgement (Nagle).
        error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        auto session = std::make_shared<Session>(*this, std::move(socket));
        sessions.insert(session);
        session->start();
        accept();
    });
}

void HttpServer::Impl::closeAll() {
    stopping = true;
    error_code ignored;
    acceptor.close(ignored);
    acceptPause.cancel();
    for (auto& repeating : timers)
        repeating->timer.cancel();
    for (auto session : std::vector(sessions.begin(), sessions.end()))
        session->close();
    io.stop();
}

HttpServer::HttpServer(ConnectionLimits limits, Handler handler, ErrorAnswer errorAnswer)
    : impl_(std::make_unique<Impl>(limits, std::move(handler), std::move(errorAnswer))) {}

HttpServer::~HttpServer() = default;

std::optional<int> HttpServer::bind(const std::string& host, int port) {
    // Each connection is a descriptor: a thousand clients need more than the usual soft limit.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    error_code error;
    tcp::resolver resolver(impl_->io);
    auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
    if (error || found.empty()) return std::nullopt;
    tcp::endpoint endpoint = found.begin()->endpoint();
    tcp::acceptor& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (error) return std::nullopt;
    // The address can be taken again at once after a restart, but never shared with another
    // live server (no SO_REUSEPORT): a second server on the port must fail to bind.
    acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(impl_->limits.backlog, error);
    if (error) {
        acceptor.close(error);
        return std::nullopt;
    }
    return acceptor.local_endpoint().port();
}

void HttpServer::run() {
    impl_->accept();
    impl_->io.run();
}

void HttpServer::stop() {
    impl_->stopping = true;
    net::post(impl_->io, [impl = impl_.get()] { impl->closeAll(); });
}

void HttpServer::post(std::function<void()> task) {
    net::post(impl_->io, std::move(task));
}

void HttpServer::every(std::chrono::milliseconds period, std::function<void()> task) {
    auto& repeating = *impl_->timers.emplace_back(
        std::make_unique<Impl::Repeating>(impl_->io, period, std::move(task), impl_->stopping));
    repeating.schedule();
}

} // namespace preview
