#include "serve/ReplyResponse.h"

namespace serve {

HttpResponse responseFor(const Reply& reply, std::string_view cacheControl) {
    HttpResponse response;
    response.status = reply.status;
    response.setHeader("Cache-Control", std::string(cacheControl));
    // The page has always been sent its JSON with the charset named.
    response.setHeader("Content-Type", reply.type == "application/json"
                                           ? "application/json; charset=utf-8"
                                           : reply.type);
    response.body = reply.body;
    return response;
}

HttpResponse refusal(int status, std::string_view reason) {
    return responseFor(Reply::error(status, reason));
}

} // namespace serve
