#pragma once
#include <string>

namespace platform {

// Hands a URL to the desktop's opener (xdg-open), as clicking a link in another program would.
// The URL goes to the opener as one argument, never through a shell. Returns false when the
// opener could not be started; what the opener then does is its own affair.
bool openOnDesktop(const std::string& url);

} // namespace platform
