/*
 * Serves the preview page over HTTP. Every request first passes the RequestGuard built at bind,
 * then a check that only body-taking methods carry a body, and is then answered as the event
 * stream, a built-in page file or a route from the table that routes() fills. Routes marked as
 * drawing go to the drawing pool, where identical requests in flight share one drawing; the others
 * run on the desktop pool, and a full queue in either is answered 503. Open event streams are
 * polled every streamSlice by tellStreams. bind must precede run, since handle uses the guard bind
 * makes.
 */
#include "preview/PreviewServer.h"

#include "preview/JsonBody.h"
#include "preview/MotionRoutes.h"
#include "preview/ReplyResponse.h"
#include "preview/WebAssets.h"

#include <charconv>

namespace preview {
namespace {

// Open event streams cost a socket each; they are still bounded, so that a runaway page cannot
// take every descriptor.
constexpr std::size_t openStreams = 96;
// Threads that ask the desktop (state, views, changes) and threads that draw, each with a
// bounded queue: past it a request is answered 503 rather than waiting without end. A thousand
// clients, each with a request waiting, fit in the desktop's queue; the drawing queue holds
// distinct pictures (the same one asked again waits for the one drawing).
constexpr std::size_t desktopThreads = 2;
// Drawing has its own threads, so slow pictures do not hold up state and change requests.
constexpr std::size_t drawingThreads = 2;
constexpr std::size_t desktopQueue = 4096;
constexpr std::size_t drawingQueue = 1024;
// How long an idle event stream waits before it sends a comment, so that proxies and the
// browser see that it is alive.
constexpr std::chrono::seconds keepAlive{15};
// How often the event streams look for news.
constexpr std::chrono::milliseconds streamSlice{100};

// Only these methods may carry a body; any other that carries one is refused 400 in handle.
bool readsBody(std::string_view method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

bool carriesBody(const HttpRequest& request) {
    // A Content-Length of "0" counts as no body, while any Transfer-Encoding counts as one
    // whatever its value.
    return request.hasHeader("Transfer-Encoding") ||
           (request.hasHeader("Content-Length") && request.header("Content-Length") != "0");
}

// The entry index of ?entry=N: none when absent, or `bad` when it is not a whole number.
std::optional<long> entryParameter(const HttpRequest& request, bool& bad) {
    std::optional<std::string> text = request.parameter("entry");
    if (!text) return std::nullopt;
    long value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Same rules as the motion routes' numbers: the whole text must parse and be at least zero.
    if (error != std::errc() || end != text->data() + text->size() || value < 0) {
        bad = true;
        return std::nullopt;
    }
    return value;
}

// The colour scheme of ?scheme=: light unless the page says.
std::string schemeParameter(const HttpRequest& request) {
    return request.parameter("scheme").value_or("light");
}

// Parses a JSON body for an endpoint, or says with `refused` why it cannot.
std::optional<JsonBody> body(const HttpRequest& request, JsonBody::Schema schema,
                             HttpResponse& refused) {
    // A missing Content-Type reads as an empty header, which fails this prefix test and is refused
    // 415.
    if (!request.header("Content-Type").starts_with("application/json")) {
        refused = refusal(415, "bodies must be application/json");
        return std::nullopt;
    }
    std::string fault;
    std::optional<JsonBody> parsed = JsonBody::parse(request.body, schema, fault);
    if (!parsed) refused = refusal(400, "malformed body: " + fault);
    return parsed;
}

HttpResponse busy() {
    HttpResponse response = refusal(503, "the server is busy; try again");
    // Retry-After 1 asks the page to try again a second later.
    response.setHeader("Retry-After", "1");
    return response;
}

HttpResponse pageFile(const WebAsset& asset) {
    HttpResponse response;
    response.setHeader("Cache-Control", "no-cache");
    // The page may load scripts, styles and images only from this server and may not be framed by
    // another site.
    response.setHeader("Content-Security-Policy",
                       "default-src 'self'; img-src 'self'; style-src 'self'; "
                       "script-src 'self'; frame-ancestors 'none'");
    response.setHeader("Content-Type", std::string(asset.type));
    // no-cache makes the browser revalidate each file, and nosniff keeps it to the declared type.
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.body = asset.body;
    return response;
}

// Why the server itself refused a request it could not read as one.
HttpResponse unreadable(int status) {
    // Only 413, a body past the limit, gets its own message; every other status reads as not
    // understood.
    return refusal(status,
                   status == 413 ? "the body is too large" : "the request was not understood");
}

} // namespace

// The server gets the body limit, handle for each request it read and unreadable for those it
// could not read.
PreviewServer::PreviewServer(Desktop& desktop)
    : desktop_(desktop),
      server_(
          ConnectionLimits{.body = bodyLimit},
          [this](std::shared_ptr<Exchange> exchange) { handle(exchange); }, unreadable),
      desktopWork_(desktopThreads, desktopQueue), drawingWork_(drawingThreads, drawingQueue) {
    // The route table is filled here, once, before any request can arrive.
    routes();
}

PreviewServer::~PreviewServer() = default;

std::optional<int> PreviewServer::bind(const std::string& host, int port, std::string& error) {
    std::optional<int> bound = server_.bind(host, port);
    if (!bound) {
        error = "cannot listen on " + host + ":" + std::to_string(port) +
                " (in use, or not an address of this machine)";
        return std::nullopt;
    }
    // The guard is made with the port actually bound, which can differ from the one asked for,
    // such as port 0.
    guard_ = std::make_unique<RequestGuard>(host, *bound);
    // Event streams are polled on the server's own timer rather than on a worker.
    server_.every(streamSlice, [this] { tellStreams(); });
    return bound;
}

void PreviewServer::run() {
    server_.run();
}

void PreviewServer::stop() {
    // The change feed is closed before the server stops.
    desktop_.feed().close();
    server_.stop();
}

void PreviewServer::handle(const std::shared_ptr<Exchange>& exchange) {
    const HttpRequest& request = exchange->request();
    // The guard sees the method, path, Host, Origin, Sec-Fetch-Site, Content-Type and proof header
    // before anything else is read, and its refusal is answered as is.
    if (auto refused = guard_->check({request.method, request.path, request.header("Host"),
                                      request.header("Origin"), request.header("Sec-Fetch-Site"),
                                      request.header("Content-Type"),
                                      request.header(RequestGuard::proofHeader)}))
        return exchange->answer(refusal(refused->status, refused->reason));
    if (!readsBody(request.method) && carriesBody(request))
        return exchange->answer(refusal(400, "this request takes no body"));
    // HEAD is routed as GET, so every GET route also answers HEAD.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    if (method == "GET" && request.path == "/api/events") return openStream(exchange);
    // The page: only the built-in files, looked up by exact path.
    if (method == "GET" && !request.path.starts_with("/api/")) {
        const WebAsset* asset = findWebAsset(request.path);
        return exchange->answer(asset ? pageFile(*asset) : refusal(404, "not found"));
    }
    for (const Route& route : routes_) {
        // Routes are tried in table order, and the first whose method and whole path match
        // answers.
        if (route.method != method || !std::regex_match(request.path, route.path)) continue;
        return route.draws ? drawOnce(exchange, route) : answerOnWorker(exchange, route);
    }
    exchange->answer(refusal(404, "not found"));
}

namespace {

// The path is matched again here to fill the capture groups, and any std::exception from the route
// becomes a 500 rather than leaving the exchange unanswered.
HttpResponse
answerSafely(const HttpRequest& request,
             const std::function<HttpResponse(const HttpRequest&, const std::smatch&)>& answer,
             const std::regex& path) {
    try {
        std::smatch match;
        std::regex_match(request.path, match, path);
        return answer(request, match);
    } catch (const std::exception&) {
        return refusal(500, "internal error");
    }
}

} // namespace

void PreviewServer::answerOnWorker(const std::shared_ptr<Exchange>& exchange, const Route& route) {
    // The route is captured by reference into routes_, which routes() fills in the constructor.
    bool queuedWork = desktopWork_.submit([exchange, &route] {
        exchange->answer(answerSafely(exchange->request(), route.answer, route.path));
    });
    if (!queuedWork) exchange->answer(busy());
}

void PreviewServer::drawOnce(const std::shared_ptr<Exchange>& exchange, const Route& route) {
    const HttpRequest& request = exchange->request();
    // Requests are shared by exact path and query: "?entry=1&scheme=dark" and
    // "?scheme=dark&entry=1" each draw once.
    std::string key = request.path + "?" + request.query;
    auto& waiting = drawing_[key];
    waiting.push_back(exchange);
    // A request arriving while the same picture is drawing only joins the waiting list and is
    // answered with that drawing.
    if (waiting.size() > 1) return;
    bool queuedWork = drawingWork_.submit([this, exchange, &route, key] {
        auto response = std::make_shared<HttpResponse>(
            answerSafely(exchange->request(), route.answer, route.path));
        // The answer goes back through server_.post, so the waiting list is read and erased there
        // rather than on the drawing thread.
        server_.post([this, key, response] {
            auto found = drawing_.find(key);
            // If the key is already gone, nobody is waiting and the drawing is dropped.
            if (found == drawing_.end()) return;
            for (const auto& each : found->second)
                each->answer(*response);
            drawing_.erase(found);
        });
    });
    if (queuedWork) return;
    // The queue was full: everyone waiting, just the one request here, is answered busy and the
    // key is freed for a later try.
    for (const auto& each : waiting)
        each->answer(busy());
    drawing_.erase(key);
}

void PreviewServer::openStream(const std::shared_ptr<Exchange>& exchange) {
    // Past 96 open streams a new one is refused 503 with Retry-After 5 rather than held open.
    if (streams_.size() >= openStreams) {
        HttpResponse refused = refusal(503, "too many open event streams");
        refused.setHeader("Retry-After", "5");
        return exchange->answer(refused);
    }
    HttpResponse head;
    head.setHeader("Cache-Control", "no-store");
    head.setHeader("Content-Type", "text/event-stream");
    // X-Accel-Buffering no asks a buffering proxy to pass events on at once.
    head.setHeader("X-Accel-Buffering", "no");
    std::uint64_t version = desktop_.feed().version();
    // The first message sets the browser's reconnect delay to 1000 ms and sends the current
    // version, so the page catches up without waiting for a change.
    exchange->openStream(head, "retry: 1000\n\nevent: changed\ndata: " + std::to_string(version) +
                                   "\n\n");
    // Each stream remembers the version it last sent and when it last wrote, which tellStreams
    // compares against.
    streams_.push_back({exchange, version, std::chrono::steady_clock::now()});
}

// Tells each page when the desktop changed, and that the stream is alive when nothing did.
void PreviewServer::tellStreams() {
    // Closed streams are dropped first, which also frees their places under the open-stream limit.
    std::erase_if(streams_, [](const Stream& stream) { return stream.exchange->gone(); });
    if (streams_.empty()) return;
    ChangeFeed& feed = desktop_.feed();
    std::uint64_t version = feed.version();
    auto now = std::chrono::steady_clock::now();
    for (Stream& stream : streams_) {
        // A stream that missed several changes gets only the latest version, once.
        if (version != stream.seen) {
            stream.seen = version;
            stream.lastWrite = now;
            stream.exchange->push("event: changed\ndata: " + std::to_string(version) + "\n\n");
        } else if (now - stream.lastWrite >= keepAlive) {
            stream.lastWrite = now;
            stream.exchange->push(": still here\n\n");
        }
    }
}

void PreviewServer::routes() {
    // The answer is stored as a std::function, so lambdas of different types share one table.
    auto add = [this](std::string method, const char* path, bool draws, auto answer) {
        routes_.push_back({std::move(method), std::regex(path), draws, answer});
    };
    // What a widget's picture is asked for with: ?entry=N and ?scheme=.
    auto picture = [](auto ask) {
        return [ask](const HttpRequest& request, const std::smatch& match) {
            bool bad = false;
            std::optional<long> entry = entryParameter(request, bad);
            if (bad) return refusal(400, "entry must be a whole number");
            return ask(request, match[1].str(), entry, schemeParameter(request));
        };
    };

    add("GET", "/api/state", false,
        [this](const HttpRequest&, const std::smatch&) { return responseFor(desktop_.state()); });

    add("GET", R"(/api/widgets/([^/]+)/view)", false,
        picture([this](const HttpRequest&, const std::string& id, std::optional<long> entry,
                       const std::string& scheme) {
            return responseFor(desktop_.view(id, entry, scheme));
        }));

    add("GET", R"(/api/widgets/([^/]+)/image)", true,
        picture([this](const HttpRequest& request, const std::string& id, std::optional<long> entry,
                       const std::string& scheme) {
            Reply reply = desktop_.image(id, entry, scheme);
            // A picture named by its timeline's generation never changes; one without may.
            bool lasting = reply.status == 200 && request.parameter("g");
            return responseFor(reply, lasting ? "private, max-age=600" : "no-store");
        }));

    // placeholder counts as set only when its value is exactly "1".
    add("GET", "/api/gallery/image", true, [this](const HttpRequest& request, const std::smatch&) {
        Reply reply = desktop_.galleryImage(
            request.parameter("kind").value_or(""), request.parameter("family").value_or(""),
            schemeParameter(request), request.parameter("placeholder") == "1");
        // The page names the folder's version in the address: a new version, a new picture.
        return responseFor(reply, reply.status == 200 ? "private, max-age=600" : "no-store");
    });

    add("GET", R"(/api/widgets/([^/]+)/picture)", true,
        [this](const HttpRequest& request, const std::smatch& match) {
            return motionPicture(desktop_, request, match[1].str());
        });
    add("GET", R"(/api/widgets/([^/]+)/tapped)", true,
        [this](const HttpRequest& request, const std::smatch& match) {
            return tappedPicture(desktop_, request, match[1].str());
        });
    add("GET", R"(/api/widgets/([^/]+)/transition)", true,
        [this](const HttpRequest& request, const std::smatch& match) {
            return transitionStrip(desktop_, request, match[1].str());
        });

    add("GET", R"(/api/widgets/([^/]+)/choices)", false,
        [this](const HttpRequest&, const std::smatch& match) {
            return responseFor(desktop_.choices(match[1].str()));
        });

    add("POST", "/api/widgets", false, [this](const HttpRequest& request, const std::smatch&) {
        HttpResponse refused;
        auto parsed = body(
            request, {{"kind", JsonBody::Kind::text}, {"family", JsonBody::Kind::text}}, refused);
        if (!parsed) return refused;
        auto kind = parsed->text("kind");
        auto family = parsed->text("family");
        // Keys may be absent from a parsed body, so each one is checked before use.
        if (!kind || !family) return refusal(400, "give kind and family as strings");
        return responseFor(desktop_.add(*kind, *family));
    });

    add("DELETE", R"(/api/widgets/([^/]+))", false,
        [this](const HttpRequest&, const std::smatch& match) {
            return responseFor(desktop_.remove(match[1].str()));
        });

    add("POST", R"(/api/widgets/([^/]+)/configuration)", false,
        [this](const HttpRequest& request, const std::smatch& match) {
            HttpResponse refused;
            auto parsed = body(request, {{"place", JsonBody::Kind::text}}, refused);
            if (!parsed) return refused;
            auto place = parsed->text("place");
            if (!place) return refusal(400, "give place as a string");
            return responseFor(desktop_.configure(match[1].str(), *place));
        });

    add("POST", R"(/api/widgets/([^/]+)/tap)", false,
        [this](const HttpRequest& request, const std::smatch& match) {
            HttpResponse refused;
            auto parsed = body(request,
                               {{"x", JsonBody::Kind::number},
                                {"y", JsonBody::Kind::number},
                                {"entry", JsonBody::Kind::number}},
                               refused);
            if (!parsed) return refused;
            auto x = parsed->number("x");
            auto y = parsed->number("y");
            if (!x || !y) return refusal(400, "give x and y as numbers");
            std::optional<long> entry;
            if (auto number = parsed->number("entry")) {
                // The entry must lie in 0 to under a million and be whole: 3.5 fails because
                // long(3.5) is 3, and NaN fails the range test.
                if (!(*number >= 0 && *number < 1e6) || *number != long(*number))
                    return refusal(400, "entry must be a whole number");
                entry = long(*number);
            }
            return responseFor(desktop_.tap(match[1].str(), entry, *x, *y));
        });

    add("POST", "/api/clock", false, [this](const HttpRequest& request, const std::smatch&) {
        HttpResponse refused;
        auto parsed = body(request,
                           {{"mode", JsonBody::Kind::text},
                            {"at", JsonBody::Kind::number},
                            {"rate", JsonBody::Kind::number}},
                           refused);
        if (!parsed) return refused;
        std::optional<std::string> mode = parsed->text("mode");
        // mode "real" ignores at and rate; an absent mode or "virtual" sets the virtual clock with
        // whichever of at and rate were given.
        if (mode == "real") return responseFor(desktop_.followRealClock());
        if (mode && mode != "virtual") return refusal(400, "mode must be real or virtual");
        return responseFor(desktop_.setClock(parsed->number("at"), parsed->number("rate")));
    });

    add("POST", "/api/scenario", false, [this](const HttpRequest& request, const std::smatch&) {
        HttpResponse refused;
        auto parsed = body(request, {{"name", JsonBody::Kind::text}}, refused);
        if (!parsed) return refused;
        auto name = parsed->text("name");
        // The scenario name is passed on as given; the desktop's reply says whether it knew it.
        if (!name) return refusal(400, "give name as a string");
        return responseFor(desktop_.scenario(*name));
    });
}

} // namespace preview
