#include "platform/foundation/locale/IcuData.h"

namespace platform {
namespace {

// Constant-initialised, so a setter running before main finds it ready.
using Opener = void (*)();
constinit Opener opener = nullptr;

} // namespace

void openIcuDataWith(void (*open)()) {
    opener = open;
}

void needIcuData() {
    // Once per process, and every caller waits until it is done.
    static const bool opened = [] {
        if (opener) opener();
        return true;
    }();
    (void)opened;
}

} // namespace platform
