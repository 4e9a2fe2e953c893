#include "serve/MotionRoutes.h"

#include "serve/ReplyResponse.h"

#include <charconv>

namespace serve {

namespace {

// A whole number parameter: none when absent, or `bad` when it is not one.
template <class Number>
std::optional<Number> number(const HttpRequest& request, const char* name, bool& bad) {
    std::optional<std::string> text = request.parameter(name);
    if (!text) return std::nullopt;
    Number value{};
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || value < 0) {
        bad = true;
        return std::nullopt;
    }
    return value;
}

std::string text(const HttpRequest& request, const char* name, const char* otherwise) {
    return request.parameter(name).value_or(otherwise);
}

HttpResponse answer(const Reply& reply, bool lasting) {
    // A picture named by its timeline's generation never changes.
    return responseFor(reply, reply.status == 200 && lasting ? "private, max-age=600" : "no-store");
}

} // namespace

HttpResponse motionPicture(Desktop& desktop, const HttpRequest& request, std::string_view id) {
    bool bad = false;
    auto entry = number<long>(request, "entry", bad);
    auto generation = number<std::uint64_t>(request, "g", bad);
    if (bad) return answer(Reply::error(400, "entry and g are whole numbers"), false);
    return answer(desktop.modeImage(id, entry, generation, text(request, "scheme", "light"),
                                    text(request, "mode", "fullColor")),
                  generation.has_value());
}

HttpResponse transitionStrip(Desktop& desktop, const HttpRequest& request, std::string_view id) {
    bool bad = false;
    auto from = number<long>(request, "from", bad);
    auto fromGeneration = number<std::uint64_t>(request, "fromg", bad);
    auto entry = number<long>(request, "entry", bad);
    auto generation = number<std::uint64_t>(request, "g", bad);
    auto frames = number<int>(request, "frames", bad);
    auto pixelsPerPoint = number<int>(request, "scale", bad);
    if (bad || !from || !fromGeneration)
        return answer(Reply::error(400, "from and fromg are needed, as whole "
                                        "numbers like entry, g and frames"),
                      false);
    return answer(desktop.transitionStrip(id, *from, *fromGeneration, entry, generation,
                                          text(request, "scheme", "light"),
                                          text(request, "mode", "fullColor"), frames.value_or(12),
                                          pixelsPerPoint.value_or(2)),
                  generation.has_value());
}

} // namespace serve
