#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace preview {

// One request as the server read it, whole: its head and its (small) body.
struct HttpRequest {
    std::string method;
    std::string path;  // the target without its query, as sent
    std::string query; // after '?', as sent ("" for none)
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (any case), or "" when there is none.
    std::string_view header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    // A query parameter, percent-decoded (the first of that name), or none.
    std::optional<std::string> parameter(std::string_view name) const;
};

// One answer, written as it stands: status, headers in order, body. Content-Length and the
// connection's own headers are added by the server.
struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    void setHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
    }
};

} // namespace preview
