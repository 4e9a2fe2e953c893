// The data commands start without the drawing libraries: no font is looked up or loaded by a
// command that draws nothing (the dynamic loader's own report of what it starts). Nor do they
// start ICU's libraries.
#include "cli/RunProgram.h"

namespace larkspin::testing {
namespace {

// The libraries the program started, as LD_DEBUG=libs reports them on standard error.
std::string librariesStarted(const std::string& arguments) {
    const std::string line =
        std::string("LD_DEBUG=libs '") + LARKSPIN_PROGRAM + "' " + arguments + " 2>&1 >/dev/null";
    std::string report;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return report;
    std::array<char, 4096> buffer;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        report.append(buffer.data(), got);
    ::pclose(pipe);
    return report;
}

TEST(LeanStart, DataCommandsLoadNoFontOrDrawingLibrary) {
    const std::string command = "--no-folder --now 2026-12-12T10:00:00Z --tz UTC ";
    const std::string data = librariesStarted(command + "timeline today --dates");
    const std::string drawing = librariesStarted(command + "render today --family small --tree");
    ASSERT_NE(data.find("calling init"), std::string::npos) << "the loader reported nothing";
    for (const char* library : {"libfontconfig", "libpango", "libcairo", "libfreetype"})
        EXPECT_EQ(data.find(library), std::string::npos) << library;
    EXPECT_NE(drawing.find("libfontconfig"), std::string::npos) << "the check would see it";
}

#ifdef LARKSPIN_ICU_LINKED_IN
// ICU's code is part of the program, so no command starts ICU's libraries; its data is opened
// from the system's library when a command first asks for it, and a timeline's dates never do.
TEST(LeanStart, IcuCodeIsLinkedInAndItsDataOpenedOnDemand) {
    const std::string command = "--no-folder --now 2026-12-12T10:00:00Z --tz UTC ";
    // Checking a locale ICU lists, and its direction, needs none of the data; formatting does.
    const std::string dates = librariesStarted(command + "--locale ar_EG timeline today --dates");
    const std::string entry = librariesStarted(command + "--locale ar_EG entry today");
    for (const std::string* report : {&dates, &entry})
        for (const char* library : {"libicuuc", "libicui18n"})
            EXPECT_EQ(report->find(library), std::string::npos) << library;
    EXPECT_EQ(dates.find("libicudata"), std::string::npos);
    EXPECT_NE(entry.find("libicudata"), std::string::npos);
}
#endif

} // namespace
} // namespace larkspin::testing
