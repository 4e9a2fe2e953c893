/*
 * Turns the query of the picture, tapped-picture and transition routes into numbers and strings,
 * hands them to the desktop and wraps its reply with a cache policy. Each handler reads every
 * numeric parameter through number(), which records only the first bad name, so a request with
 * several bad parameters is refused naming the first in reading order. Scheme and mode default to
 * light and fullColor. A reply may be cached only when it succeeded and the request named its
 * generation with g; anything else is sent no-store.
 */
#include "preview/MotionRoutes.h"

#include "preview/ReplyResponse.h"

#include <charconv>

namespace preview {

namespace {

// A whole number parameter: none when absent, or when it is not one (then `bad` names the first
// parameter that was not).
template <class Number>
std::optional<Number> number(const HttpRequest& request, const char* name, std::string& bad) {
    // An absent parameter is simply none and leaves `bad` untouched, so optional parameters never
    // cause a refusal.
    std::optional<std::string> text = request.parameter(name);
    if (!text) return std::nullopt;
    Number value{};
    // The whole text must parse: "12x" stops at the x, so `end` falls short and the parameter is
    // refused, as is an empty value or one too large for Number.
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || value < 0) {
        // Only the first failing name is kept, so later failures in the same request do not
        // overwrite it.
        if (bad.empty()) bad = name;
        return std::nullopt;
    }
    return value;
}

// The refusal of a parameter that is not a whole number in range, naming it.
Reply badNumber(const std::string& name) {
    // frames and scale get messages that state their accepted ranges; every other name gets the
    // generic whole-number message.
    if (name == "frames") return Reply::error(400, "frames must be a whole number from 2 to 30");
    if (name == "scale") return Reply::error(400, "scale must be 1 or 2");
    return Reply::error(400, name + " must be a whole number");
}

std::string text(const HttpRequest& request, const char* name, const char* otherwise) {
    return request.parameter(name).value_or(otherwise);
}

// `lasting` is true only when the caller had a generation; an error reply is never cached even
// then.
HttpResponse answer(const Reply& reply, bool lasting) {
    // A picture named by its timeline's generation never changes.
    return responseFor(reply, reply.status == 200 && lasting ? "private, max-age=600" : "no-store");
}

} // namespace

HttpResponse motionPicture(Desktop& desktop, const HttpRequest& request, std::string_view id) {
    std::string bad;
    // Both are read before `bad` is checked, so a bad g is still reported when entry was fine.
    auto entry = number<long>(request, "entry", bad);
    auto generation = number<std::uint64_t>(request, "g", bad);
    if (!bad.empty()) return answer(badNumber(bad), false);
    return answer(desktop.modeImage(id, entry, generation, text(request, "scheme", "light"),
                                    text(request, "mode", "fullColor")),
                  generation.has_value());
}

HttpResponse tappedPicture(Desktop& desktop, const HttpRequest& request, std::string_view id) {
    std::string bad;
    auto entry = number<long>(request, "entry", bad);
    auto generation = number<std::uint64_t>(request, "g", bad);
    if (!bad.empty()) return answer(badNumber(bad), false);
    return answer(desktop.tappedImage(id, entry, generation, text(request, "scheme", "light"),
                                      text(request, "mode", "fullColor")),
                  generation.has_value());
}

HttpResponse transitionStrip(Desktop& desktop, const HttpRequest& request, std::string_view id) {
    std::string bad;
    auto from = number<long>(request, "from", bad);
    auto fromGeneration = number<std::uint64_t>(request, "fromg", bad);
    auto entry = number<long>(request, "entry", bad);
    auto generation = number<std::uint64_t>(request, "g", bad);
    auto frames = number<int>(request, "frames", bad);
    auto pixelsPerPoint = number<int>(request, "scale", bad);
    if (!bad.empty()) return answer(badNumber(bad), false);
    // The starting picture must be named fully; the target's entry and generation stay optional.
    if (!from || !fromGeneration)
        return answer(Reply::error(400, "from and fromg are needed"), false);
    // Absent frames and scale default to 12 and 2 here; any range limit on them is left to the
    // desktop.
    return answer(desktop.transitionStrip(id, *from, *fromGeneration, entry, generation,
                                          text(request, "scheme", "light"),
                                          text(request, "mode", "fullColor"), frames.value_or(12),
                                          pixelsPerPoint.value_or(2)),
                  generation.has_value());
}

} // namespace preview
