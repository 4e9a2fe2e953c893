#include "serve/MotionRoutes.h"

#include <charconv>
#include <httplib.h>

namespace serve {

namespace {

// A whole number parameter: none when absent, or when it is not one (then `bad` names the first
// parameter that was not).
template <class Number>
std::optional<Number> number(const httplib::Request& request, const char* name, std::string& bad) {
    if (!request.has_param(name)) return std::nullopt;
    std::string text = request.get_param_value(name);
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        if (bad.empty()) bad = name;
        return std::nullopt;
    }
    return value;
}

// The refusal of a parameter that is not a whole number in range, naming it.
Reply badNumber(const std::string& name) {
    if (name == "frames") return Reply::error(400, "frames must be a whole number from 2 to 30");
    if (name == "scale") return Reply::error(400, "scale must be 1 or 2");
    return Reply::error(400, name + " must be a whole number");
}

std::string text(const httplib::Request& request, const char* name, const char* otherwise) {
    return request.has_param(name) ? request.get_param_value(name) : otherwise;
}

void answer(httplib::Response& response, const Reply& reply, bool lasting) {
    response.status = reply.status;
    if (reply.retryAfter > 0) response.set_header("Retry-After", std::to_string(reply.retryAfter));
    // A picture named by its timeline's generation never changes.
    response.set_header("Cache-Control",
                        reply.status == 200 && lasting ? "private, max-age=600" : "no-store");
    response.set_content(reply.body, reply.type.c_str());
}

} // namespace

void addMotionRoutes(httplib::Server& server, Desktop& desktop) {
    server.Get(R"(/api/widgets/([^/]+)/picture)",
               [&desktop](const httplib::Request& request, httplib::Response& response) {
                   std::string bad;
                   auto entry = number<long>(request, "entry", bad);
                   auto generation = number<std::uint64_t>(request, "g", bad);
                   if (!bad.empty()) return answer(response, badNumber(bad), false);
                   answer(response,
                          desktop.modeImage(request.matches[1].str(), entry, generation,
                                            text(request, "scheme", "light"),
                                            text(request, "mode", "fullColor")),
                          generation.has_value());
               });
    server.Get(R"(/api/widgets/([^/]+)/transition)", [&desktop](const httplib::Request& request,
                                                                httplib::Response& response) {
        std::string bad;
        auto from = number<long>(request, "from", bad);
        auto fromGeneration = number<std::uint64_t>(request, "fromg", bad);
        auto entry = number<long>(request, "entry", bad);
        auto generation = number<std::uint64_t>(request, "g", bad);
        auto frames = number<int>(request, "frames", bad);
        auto pixelsPerPoint = number<int>(request, "scale", bad);
        if (!bad.empty()) return answer(response, badNumber(bad), false);
        if (!from || !fromGeneration)
            return answer(response, Reply::error(400, "from and fromg are needed"), false);
        answer(response,
               desktop.transitionStrip(request.matches[1].str(), *from, *fromGeneration, entry,
                                       generation, text(request, "scheme", "light"),
                                       text(request, "mode", "fullColor"), frames.value_or(12),
                                       pixelsPerPoint.value_or(2)),
               generation.has_value());
    });
}

} // namespace serve
