#pragma once
#include "preview/Desktop.h"
#include "preview/HttpMessage.h"

#include <string_view>

namespace preview {

// The one place a Reply of the desktop becomes the answer written to the client: its status, its
// body and type, and how long the browser may keep it.
HttpResponse responseFor(const Reply& reply, std::string_view cacheControl = "no-store");

// A refusal: the status and a short reason, as JSON.
HttpResponse refusal(int status, std::string_view reason);

} // namespace preview
