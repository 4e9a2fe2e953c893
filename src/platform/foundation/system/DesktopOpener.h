#pragma once
#include <functional>
#include <string>

namespace platform {

// How the desktop's opener ended: its exit status (-1: it could not be started or was killed)
// and what it wrote, which may repeat the URL and so stays with the caller.
struct OpenerOutcome {
    int status = -1;
    std::string output;
};

// Hands a URL to the desktop's opener (xdg-open), as clicking a link in another program would.
// The URL goes to the opener as one argument, never through a shell. The opener's output and
// errors are captured rather than passed to ours; `finished` (when given) runs on a thread of
// its own once the opener has ended. Returns false when the opener could not be started.
bool openOnDesktop(const std::string& url,
                   std::function<void(const OpenerOutcome&)> finished = nullptr);

} // namespace platform
