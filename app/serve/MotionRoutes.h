#pragma once
#include "serve/Desktop.h"

namespace httplib {
class Server;
}

namespace serve {

// GET /api/widgets/ID/picture?entry=N&g=G&scheme=S&mode=M: an entry's picture in a rendering mode.
// GET /api/widgets/ID/transition?from=N&fromg=G&entry=N&g=G&scheme=S&mode=M&frames=K&scale=1|2:
// the move from a picture the page showed to an entry's, K frames stacked top to bottom in one PNG.
void addMotionRoutes(httplib::Server& server, Desktop& desktop);

} // namespace serve
