#pragma once

namespace larkspin {

// Row geometry shared by the views; not meant to be made.
struct RowMeasure {
    RowMeasure() = delete;

    // The corner radius of the tick box: 4 points. Set once, on first use.
    static double corner();
};

} // namespace larkspin
