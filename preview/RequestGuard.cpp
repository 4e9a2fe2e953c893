#include "preview/RequestGuard.h"

#include <algorithm>
#include <cctype>

namespace preview {
namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool fromAnotherSite(std::string_view fetchSite) {
    return fetchSite == "cross-site" || fetchSite == "same-site";
}

bool changesState(std::string_view method) {
    return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

} // namespace

RequestGuard::RequestGuard(std::string_view host, int port) {
    std::string suffix = ":" + std::to_string(port);
    std::string own = lowered(host);
    if (own.find(':') != std::string::npos && own.front() != '[') own = "[" + own + "]";
    for (std::string name :
         {std::string("127.0.0.1"), std::string("localhost"), std::string("[::1]"), own}) {
        // Browsers leave out the default port.
        if (port == 80 && std::find(names_.begin(), names_.end(), name) == names_.end())
            names_.push_back(name);
        name += suffix;
        if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
    }
}

bool RequestGuard::knownHost(std::string_view host) const {
    std::string name = lowered(host);
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

bool RequestGuard::ownOrigin(std::string_view origin) const {
    constexpr std::string_view scheme = "http://";
    std::string name = lowered(origin);
    return name.starts_with(scheme) && knownHost(std::string_view(name).substr(scheme.size()));
}

std::optional<Refusal> RequestGuard::check(const RequestFacts& request) const {
    if (!knownHost(request.host))
        return Refusal{421, "this server answers only to its own address"};
    if (request.path.starts_with("/api/") && fromAnotherSite(request.fetchSite))
        return Refusal{403, "requests from other sites are refused"};
    if (!changesState(request.method)) return std::nullopt;
    // Browsers send Origin with every state-changing request; a request without one comes
    // from a program, not from a page of another site. Sec-Fetch-Site backs this up.
    if (!request.origin.empty() && !ownOrigin(request.origin))
        return Refusal{403, "requests from other sites are refused"};
    if (fromAnotherSite(request.fetchSite))
        return Refusal{403, "requests from other sites are refused"};
    // A JSON body cannot be sent across sites without the browser asking first, which this
    // server never allows; plain forms are refused outright.
    std::string type = lowered(request.contentType);
    if (!type.empty() && !type.starts_with("application/json"))
        return Refusal{415, "bodies must be application/json"};
    if (request.proof != "1")
        return Refusal{403, std::string("changes need the ") + proofHeader + ": 1 header"};
    return std::nullopt;
}

} // namespace preview
