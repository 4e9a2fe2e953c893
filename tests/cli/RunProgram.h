#pragma once
// Running the built program as a person runs it, for the command tests.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace larkspin::testing {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with the arguments (already quoted for the shell), away from the user's own
// shared folder, and keeps what it writes to both outputs; standard error is also copied to the
// file named, if any.
inline Outcome runProgram(const std::string& arguments, const std::string& standardError = "") {
    Outcome result;
    std::string errPath =
        (std::filesystem::temp_directory_path() / "larkspin-cli-err-XXXXXX").string();
    const int errFile = ::mkstemp(errPath.data());
    if (errFile < 0) return result;
    ::close(errFile);
    const std::string line =
        std::string("env -u LARKSPIN_GROUP_CONTAINERS XDG_DATA_HOME=/nonexistent '") +
        LARKSPIN_PROGRAM + "' " + arguments + " 2>'" + errPath + "'";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe) {
        std::array<char, 4096> buffer;
        while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
            result.out.append(buffer.data(), got);
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream err(errPath, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(err), {});
    std::filesystem::remove(errPath);
    if (!standardError.empty()) std::ofstream(standardError, std::ios::binary) << result.err;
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
