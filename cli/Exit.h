#pragma once

// The program's exit statuses. "No" and "Failed" share status 1, as the program has always
// answered both with it; they are apart so that the code says which one it means.
enum class Exit : int {
    Done = 0,   // done
    No = 1,     // the command ran and the answer is "no" (a broken file, a changed picture)
    Failed = 1, // the command could not do its work: a file not written, a program not started
    Usage = 2,  // the command line is wrong
};
