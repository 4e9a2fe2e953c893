#include "views/Soft.h"

namespace larkspin {

const platform::ui::Color& soft() {
    // A function-local static: the language runs its initialiser once, and every thread that
    // arrives meanwhile waits for it.
    static const platform::ui::Color value = platform::ui::Color::primary().opacity(0.09);
    return value;
}

} // namespace larkspin
