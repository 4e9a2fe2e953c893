// --now, --tz and TZ as a person gives them: what is refused, what is warned about, and the zone
// rules of the system's database in a command's answer.
#include "JsonQuery.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using larkspin::testing::Outcome;
using larkspin::testing::runProgram;

class TimeOptions : public larkspin::testing::FolderTest {
protected:
    std::string errors;

    Outcome run(const std::string& arguments) {
        std::string file = (folder / "stderr.txt").string();
        Outcome outcome = runProgram("--no-folder --locale en_US " + arguments, file);
        errors = larkspin::testing::readText(file).value_or("");
        return outcome;
    }
};

TEST_F(TimeOptions, TheNextMidnightFollowsTodaysRules) {
    // Mexico has kept -06:00 all year since 2022; Ciudad Juarez is a zone of 2022.
    for (const char* zone : {"America/Mexico_City", "America/Ciudad_Juarez"}) {
        Outcome outcome =
            run(std::string("--now 2026-07-01T12:00:00Z --tz ") + zone + " timeline today --dates");
        ASSERT_EQ(outcome.status, 0) << zone << errors;
        JsonQuery dates = JsonQuery::parse(outcome.out)["dates"];
        EXPECT_EQ(dates, JsonQuery::parse("[1782907200000, 1782972000000]")) << zone;
        EXPECT_EQ(errors, "") << zone;
    }
}

TEST_F(TimeOptions, MalformedTimesAndEmptyZonesAreRefusedAndSaySo) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    const Case cases[] = {
        {"--now '2026-12-12T10:00+-1:00'", "error: --now"},
        {"--now '2026-12-12T10:00+ 1:00'", "error: --now"},
        {"--now ' 2026-12-12T10:00+01:00'", "error: --now"},
        {"--now '1765530000000 '", "error: --now"},
        {"--now 1.7e12", "error: --now"},
        {"--now 2026-12-12", "error: --now"},
        {"--now 2026-12-12T10:00:00Z --tz ''", "error: --tz is empty"},
        {"--now 2026-12-12T10:00:00Z --tz Mars/Base", "names no zone"},
        {"--now 2026-12-12T10:00:00Z --tz ../../etc/passwd", "names no zone"},
    };
    for (const Case& c : cases) {
        Outcome outcome = run(std::string(c.arguments) + " timeline today --dates");
        EXPECT_EQ(outcome.status, 2) << c.arguments;
        EXPECT_EQ(outcome.out, "") << c.arguments;
        EXPECT_NE(errors.find(c.says), std::string::npos) << c.arguments << ": " << errors;
        EXPECT_NE(errors.find("\nhint: "), std::string::npos) << c.arguments << ": " << errors;
    }
}

TEST_F(TimeOptions, ANumberThatCanOnlyBeSecondsIsReadAsMillisecondsWithAWarning) {
    struct Case {
        const char* now;
        bool warned;
    };
    for (const Case& c : {Case{"1765530000", true}, Case{"99999999999", true},
                          Case{"100000000000", false}, Case{"1765530000000", false}}) {
        Outcome outcome = run(std::string("--tz UTC --now ") + c.now + " timeline today --dates");
        EXPECT_EQ(outcome.status, 0) << c.now;
        EXPECT_EQ(errors.find("warning: --now") != std::string::npos, c.warned)
            << c.now << ": " << errors;
    }
    run("--tz UTC --now 1765530000 timeline today --dates");
    EXPECT_NE(errors.find("1970-01-21T10:25:30Z"), std::string::npos) << errors;
}

TEST_F(TimeOptions, ATzNamingNoZoneIsReportedAndTheSystemsZoneUsed) {
    std::optional<std::string> old;
    if (const char* tz = std::getenv("TZ")) old = tz;
    for (const char* tz : {"Mars/Base", "", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
        ::setenv("TZ", tz, 1);
        Outcome outcome = run("--now 1797069600000 timeline today --dates");
        EXPECT_EQ(outcome.status, 0) << tz;
        EXPECT_NE(errors.find(std::string("warning: TZ=") + tz + " names no zone"),
                  std::string::npos)
            << tz << ": " << errors;
    }
    ::setenv("TZ", "Europe/Berlin", 1);
    run("--now 1797069600000 timeline today --dates");
    EXPECT_EQ(errors, "");
    if (old)
        ::setenv("TZ", old->c_str(), 1);
    else
        ::unsetenv("TZ");
}

} // namespace
