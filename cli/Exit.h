#pragma once

// The program's exit statuses.
enum class Exit : int {
    Done = 0,  // done
    No = 1,    // the command ran and the answer is "no"
    Usage = 2, // the command line is wrong
};
