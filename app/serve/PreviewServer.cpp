#include "serve/PreviewServer.h"

#include "platform/foundation/Connection.h"
#include "serve/ConnectionServer.h"
#include "serve/JsonBody.h"
#include "serve/MotionRoutes.h"
#include "serve/WebAssets.h"

#include <atomic>
#include <charconv>
#include <httplib.h>

namespace serve {
namespace {

// Every open event stream holds a thread of its own (cpp-httplib's content providers run on
// the connection's thread), so they are bounded, with threads to spare for the page and API.
constexpr std::size_t openStreams = 96;
constexpr std::size_t threads = openStreams + 64;
// Connections a burst may open before the server accepts them.
constexpr int listenBacklog = 1024;
// How long an idle event stream waits before it sends a comment, so that proxies and the
// browser see that it is alive.
constexpr std::chrono::seconds keepAlive{15};
// How often a waiting event stream looks whether its client has gone.
constexpr std::chrono::milliseconds streamSlice{200};

// A place among the open event streams, given back when the stream ends.
class StreamSlot {
public:
    static std::shared_ptr<StreamSlot> take(std::atomic<std::size_t>& open) {
        if (open.fetch_add(1) >= openStreams) {
            open.fetch_sub(1);
            return nullptr;
        }
        return std::shared_ptr<StreamSlot>(new StreamSlot(open));
    }
    ~StreamSlot() { open_.fetch_sub(1); }
    StreamSlot(const StreamSlot&) = delete;
    StreamSlot& operator=(const StreamSlot&) = delete;

private:
    explicit StreamSlot(std::atomic<std::size_t>& open) : open_(open) {}
    std::atomic<std::size_t>& open_;
};

// httplib compresses a body typed exactly "application/json" with Brotli at its slowest setting
// whenever the browser accepts it: that took most of the time of every answer, and saves nothing
// on loopback. A type with its charset is left as it is.
std::string uncompressedType(const std::string& type) {
    return type == "application/json" ? "application/json; charset=utf-8" : type;
}

void send(httplib::Response& response, const Reply& reply) {
    response.status = reply.status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(reply.body, uncompressedType(reply.type).c_str());
}

void refuse(httplib::Response& response, int status, std::string_view reason) {
    send(response, Reply::error(status, reason));
}

bool readsBody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

bool carriesBody(const httplib::Request& request) {
    return request.has_header("Transfer-Encoding") ||
           (request.has_header("Content-Length") &&
            request.get_header_value("Content-Length") != "0");
}

// The entry index of ?entry=N: none when absent, or `bad` when it is not a whole number.
std::optional<long> entryParameter(const httplib::Request& request, bool& bad) {
    if (!request.has_param("entry")) return std::nullopt;
    std::string text = request.get_param_value("entry");
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        bad = true;
        return std::nullopt;
    }
    return value;
}

// The colour scheme of ?scheme=: light unless the page says.
std::string schemeParameter(const httplib::Request& request) {
    return request.has_param("scheme") ? request.get_param_value("scheme") : "light";
}

// What a widget's picture is asked for with: ?entry=N and ?scheme=. None, answered with 400,
// when the entry is not a whole number.
struct PictureRequest {
    std::string id;
    std::optional<long> entry;
    std::string scheme;
};

std::optional<PictureRequest> pictureRequest(const httplib::Request& request,
                                             httplib::Response& response) {
    bool bad = false;
    std::optional<long> entry = entryParameter(request, bad);
    if (bad) {
        refuse(response, 400, "entry must be a whole number");
        return std::nullopt;
    }
    return PictureRequest{request.matches[1].str(), entry, schemeParameter(request)};
}

// Parses a JSON body for an endpoint, answering 415 or 400 itself when it cannot.
std::optional<JsonBody> body(const httplib::Request& request, httplib::Response& response,
                             JsonBody::Schema schema) {
    std::string type = request.get_header_value("Content-Type");
    if (type.rfind("application/json", 0) != 0) {
        refuse(response, 415, "bodies must be application/json");
        return std::nullopt;
    }
    std::string fault;
    std::optional<JsonBody> parsed = JsonBody::parse(request.body, schema, fault);
    if (!parsed) refuse(response, 400, "malformed body: " + fault);
    return parsed;
}

} // namespace

// What one event stream has told its page.
struct StreamState {
    std::shared_ptr<StreamSlot> slot;
    std::uint64_t seen = 0;
    std::chrono::steady_clock::time_point lastWrite = std::chrono::steady_clock::now();
};

PreviewServer::PreviewServer(Desktop& desktop)
    : desktop_(desktop), server_(std::make_unique<ConnectionServer>()) {
    server_->new_task_queue = [] { return new httplib::ThreadPool(threads); };
    server_->set_payload_max_length(bodyLimit);
    server_->set_tcp_nodelay(true);
    // The library's own options would let a second server share the port.
    server_->set_socket_options([this](socket_t socket) {
        platform::exclusiveListeningOptions(socket);
        listening_ = socket;
    });
}

PreviewServer::~PreviewServer() = default;

std::optional<int> PreviewServer::bind(const std::string& host, int port, std::string& error) {
    int bound = port == 0 ? server_->bind_to_any_port(host)
                          : (server_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port) +
                " (in use, or not an address of this machine)";
        return std::nullopt;
    }
    // The library listens with a short queue; a burst of new connections would wait for retries.
    platform::widenListenBacklog(listening_, listenBacklog);
    guard_ = std::make_unique<RequestGuard>(host, bound);
    routes();
    return bound;
}

void PreviewServer::run() {
    server_->listen_after_bind();
}

void PreviewServer::stop() {
    desktop_.feed().close();
    server_->stop();
}

// Tells the page when the desktop changed. Waits in short slices, so that a client that has gone
// gives its thread back at once rather than at the next write.
bool PreviewServer::streamEvents(StreamState& state, httplib::DataSink& sink) {
    ChangeFeed& feed = desktop_.feed();
    std::string message;
    if (state.seen == 0) {
        state.seen = feed.version();
        message = "retry: 1000\n\nevent: changed\ndata: " + std::to_string(state.seen) + "\n\n";
    } else {
        std::uint64_t version = feed.waitPast(state.seen, streamSlice);
        if (feed.closed()) {
            sink.done();
            return true;
        }
        if (!sink.is_writable()) return false;
        auto now = std::chrono::steady_clock::now();
        if (version != state.seen) {
            state.seen = version;
            message = "event: changed\ndata: " + std::to_string(version) + "\n\n";
        } else if (now - state.lastWrite >= keepAlive) {
            message = ": still here\n\n";
        } else {
            return true;
        }
    }
    state.lastWrite = std::chrono::steady_clock::now();
    return sink.write(message.data(), message.size());
}

void PreviewServer::routes() {
    httplib::Server& s = *server_;

    s.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        std::string host = request.get_header_value("Host");
        std::string origin = request.get_header_value("Origin");
        std::string site = request.get_header_value("Sec-Fetch-Site");
        std::string type = request.get_header_value("Content-Type");
        std::string proof = request.get_header_value(RequestGuard::proofHeader);
        if (auto refusal =
                guard_->check({request.method, request.path, host, origin, site, type, proof})) {
            refuse(response, refusal->status, refusal->reason);
            return httplib::Server::HandlerResponse::Handled;
        }
        // The library reads no body of a GET: one sent along would be read as the next request.
        if (!readsBody(request.method) && carriesBody(request)) {
            refuse(response, 400, "this request takes no body");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            std::string reason = response.status == 413   ? "the body is too large"
                                 : response.status == 404 ? "not found"
                                                          : "the request was not understood";
            refuse(response, response.status, reason);
        }
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                               std::exception_ptr) { refuse(response, 500, "internal error"); });

    // The page: only the built-in files, looked up by exact path.
    s.Get(R"(/|/[A-Za-z0-9_.-]+)",
          [](const httplib::Request& request, httplib::Response& response) {
              const WebAsset* asset = findWebAsset(request.path);
              if (!asset) return refuse(response, 404, "not found");
              response.set_header("Cache-Control", "no-cache");
              response.set_header("X-Content-Type-Options", "nosniff");
              response.set_header("Content-Security-Policy",
                                  "default-src 'self'; img-src 'self'; style-src 'self'; "
                                  "script-src 'self'; frame-ancestors 'none'");
              response.set_content(asset->body.data(), asset->body.size(),
                                   std::string(asset->type).c_str());
          });

    s.Get("/api/state", [this](const httplib::Request&, httplib::Response& response) {
        send(response, desktop_.state());
    });

    s.Get("/api/events", [this](const httplib::Request&, httplib::Response& response) {
        auto state = std::make_shared<StreamState>();
        state->slot = StreamSlot::take(openStreams_);
        if (!state->slot) {
            response.set_header("Retry-After", "5");
            return refuse(response, 503, "too many open event streams");
        }
        response.set_header("Cache-Control", "no-store");
        response.set_header("X-Accel-Buffering", "no");
        response.set_chunked_content_provider("text/event-stream",
                                              [this, state](std::size_t, httplib::DataSink& sink) {
                                                  return streamEvents(*state, sink);
                                              });
    });

    s.Get(R"(/api/widgets/([^/]+)/view)",
          [this](const httplib::Request& request, httplib::Response& response) {
              std::optional<PictureRequest> asked = pictureRequest(request, response);
              if (!asked) return;
              send(response, desktop_.view(asked->id, asked->entry, asked->scheme));
          });

    s.Get(R"(/api/widgets/([^/]+)/image)",
          [this](const httplib::Request& request, httplib::Response& response) {
              std::optional<PictureRequest> asked = pictureRequest(request, response);
              if (!asked) return;
              Reply reply = desktop_.image(asked->id, asked->entry, asked->scheme);
              if (reply.status != 200) return send(response, reply);
              // A picture named by its timeline's generation never changes; one without may.
              response.set_header("Cache-Control",
                                  request.has_param("g") ? "private, max-age=600" : "no-store");
              response.set_content(reply.body, reply.type.c_str());
          });

    s.Get("/api/gallery/image",
          [this](const httplib::Request& request, httplib::Response& response) {
              Reply reply = desktop_.galleryImage(
                  request.get_param_value("kind"), request.get_param_value("family"),
                  schemeParameter(request), request.get_param_value("placeholder") == "1");
              if (reply.status != 200) return send(response, reply);
              // The page names the folder's version in the address: a new version, a new picture.
              response.set_header("Cache-Control", "private, max-age=600");
              response.set_content(reply.body, reply.type.c_str());
          });

    s.Get(R"(/api/widgets/([^/]+)/choices)",
          [this](const httplib::Request& request, httplib::Response& response) {
              send(response, desktop_.choices(request.matches[1].str()));
          });

    s.Post("/api/widgets", [this](const httplib::Request& request, httplib::Response& response) {
        auto parsed = body(request, response,
                           {{"kind", JsonBody::Kind::text}, {"family", JsonBody::Kind::text}});
        if (!parsed) return;
        auto kind = parsed->text("kind");
        auto family = parsed->text("family");
        if (!kind || !family) return refuse(response, 400, "give kind and family as strings");
        send(response, desktop_.add(*kind, *family));
    });

    s.Delete(R"(/api/widgets/([^/]+))",
             [this](const httplib::Request& request, httplib::Response& response) {
                 send(response, desktop_.remove(request.matches[1].str()));
             });

    s.Post(R"(/api/widgets/([^/]+)/configuration)",
           [this](const httplib::Request& request, httplib::Response& response) {
               auto parsed = body(request, response, {{"place", JsonBody::Kind::text}});
               if (!parsed) return;
               auto place = parsed->text("place");
               if (!place) return refuse(response, 400, "give place as a string");
               send(response, desktop_.configure(request.matches[1].str(), *place));
           });

    s.Post(R"(/api/widgets/([^/]+)/tap)",
           [this](const httplib::Request& request, httplib::Response& response) {
               auto parsed = body(request, response,
                                  {{"x", JsonBody::Kind::number},
                                   {"y", JsonBody::Kind::number},
                                   {"entry", JsonBody::Kind::number}});
               if (!parsed) return;
               auto x = parsed->number("x");
               auto y = parsed->number("y");
               if (!x || !y) return refuse(response, 400, "give x and y as numbers");
               std::optional<long> entry;
               if (auto number = parsed->number("entry")) {
                   if (!(*number >= 0 && *number < 1e6) || *number != long(*number))
                       return refuse(response, 400, "entry must be a whole number");
                   entry = long(*number);
               }
               send(response, desktop_.tap(request.matches[1].str(), entry, *x, *y));
           });

    s.Post("/api/clock", [this](const httplib::Request& request, httplib::Response& response) {
        auto parsed = body(request, response,
                           {{"mode", JsonBody::Kind::text},
                            {"at", JsonBody::Kind::number},
                            {"rate", JsonBody::Kind::number}});
        if (!parsed) return;
        std::optional<std::string> mode = parsed->text("mode");
        if (mode == "real") return send(response, desktop_.followRealClock());
        if (mode && mode != "virtual") return refuse(response, 400, "mode must be real or virtual");
        send(response, desktop_.setClock(parsed->number("at"), parsed->number("rate")));
    });

    addMotionRoutes(s, desktop_);

    s.Post("/api/scenario", [this](const httplib::Request& request, httplib::Response& response) {
        auto parsed = body(request, response, {{"name", JsonBody::Kind::text}});
        if (!parsed) return;
        auto name = parsed->text("name");
        if (!name) return refuse(response, 400, "give name as a string");
        send(response, desktop_.scenario(*name));
    });
}

} // namespace serve
