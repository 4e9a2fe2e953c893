#pragma once
#include "preview/Desktop.h"
#include "preview/HttpMessage.h"

#include <string_view>

namespace preview {

// GET /api/widgets/ID/picture?entry=N&g=G&scheme=S&mode=M: an entry's picture in a rendering mode.
HttpResponse motionPicture(Desktop& desktop, const HttpRequest& request, std::string_view id);
// GET /api/widgets/ID/tapped?entry=N&g=G&scheme=S&mode=M: the picture as taps on its ticks
// would leave it.
HttpResponse tappedPicture(Desktop& desktop, const HttpRequest& request, std::string_view id);
// GET /api/widgets/ID/transition?from=N&fromg=G&entry=N&g=G&scheme=S&mode=M&frames=K&scale=1|2:
// the move from a picture the page showed to an entry's, K frames stacked top to bottom in one PNG.
HttpResponse transitionStrip(Desktop& desktop, const HttpRequest& request, std::string_view id);

} // namespace preview
