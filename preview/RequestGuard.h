#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace preview {

// Why a request is turned away: the HTTP status and a short reason for the body.
struct Refusal {
    int status;
    std::string reason;
};

// What the guard reads of a request.
struct RequestFacts {
    std::string_view method;
    std::string_view path;        // the target's path, without its query
    std::string_view host;        // the Host header ("" when missing)
    std::string_view origin;      // the Origin header ("" when missing)
    std::string_view fetchSite;   // the Sec-Fetch-Site header ("" when missing)
    std::string_view contentType; // the Content-Type header ("" when missing)
    std::string_view proof;       // the proof header ("" when missing)
};

// Keeps other sites away from the preview server. A page on another site can make the browser
// send requests here: by a rebound DNS name (its Host header then names the other site) or by a
// cross-site form or fetch (its Origin names the other site). Only requests addressed to this
// server's own names are answered, and only pages of this server may change anything: a change
// must carry the proof header, which a page of another site cannot send without the browser
// asking this server first (a preflight it never grants), not even with a plain form. Nor may
// another site read anything but the page itself: the API, the pictures and the event stream are
// refused to a browser that says the request comes from another site (Sec-Fetch-Site), so that
// a page cannot queue drawing with <img> tags or watch the desktop. Programs that send no
// Sec-Fetch-* headers are not browsers run by another site's page, and are answered.
class RequestGuard {
public:
    static constexpr const char* proofHeader = "X-Larkspin-Preview";

    // `host` is the address the server listens on (--host), `port` its port.
    RequestGuard(std::string_view host, int port);

    // The names a Host header may carry: 127.0.0.1:PORT, localhost:PORT, [::1]:PORT and HOST:PORT.
    const std::vector<std::string>& names() const { return names_; }
    bool knownHost(std::string_view host) const;
    bool ownOrigin(std::string_view origin) const;

    // Why the request must be refused, or none when it may go on.
    std::optional<Refusal> check(const RequestFacts& request) const;

private:
    std::vector<std::string> names_;
};

} // namespace preview
