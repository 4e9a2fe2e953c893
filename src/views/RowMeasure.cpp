#include "views/RowMeasure.h"

namespace larkspin {

double RowMeasure::corner() {
    // Initialised once, safely under concurrent first use, like every function-local static.
    static const double value = 4.0;
    return value;
}

} // namespace larkspin
