#include "preview/ReplyResponse.h"

#include <string>

namespace preview {

HttpResponse responseFor(const Reply& reply, std::string_view cacheControl) {
    HttpResponse response;
    response.status = reply.status;
    response.setHeader("Cache-Control", std::string(cacheControl));
    // The page has always been sent its JSON with the charset named.
    response.setHeader("Content-Type", reply.type == "application/json"
                                           ? "application/json; charset=utf-8"
                                           : reply.type);
    // A refusal for now (a busy folder, memory over its budget) says when to ask again.
    if (reply.retryAfter > 0) response.setHeader("Retry-After", std::to_string(reply.retryAfter));
    response.body = reply.body;
    return response;
}

HttpResponse refusal(int status, std::string_view reason) {
    return responseFor(Reply::error(status, reason));
}

} // namespace preview
