#pragma once
// Running the built program as a person runs it, for the command tests.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace larkspin::testing {

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs the program with the arguments (already quoted for the shell); standard error goes to the
// file named, or is dropped.
inline Outcome runProgram(const std::string& arguments,
                          const std::string& standardError = "/dev/null") {
    Outcome result;
    const std::string line =
        std::string("'") + LARKSPIN_PROGRAM + "' " + arguments + " 2>'" + standardError + "'";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.out.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A fresh shared folder for each test, removed afterwards.
class FolderTest : public ::testing::Test {
protected:
    TemporaryFolder temporary{"larkspin-cli"};
    const std::filesystem::path folder = temporary.path();

    void write(const std::string& name, const std::string& content) {
        std::ofstream(folder / name) << content;
    }
};

} // namespace larkspin::testing
