#include "platform/foundation/time/ZoneCalendar.h"
#include "platform/foundation/locale/Locality.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using platform::Instant;
using platform::Locality;
using platform::ZoneCalendar;

namespace {

constexpr int hour = 3600;

Instant utc(int y, unsigned mo, unsigned d, int h, int mi = 0) {
    using namespace std::chrono;
    auto days = sys_days{year{y} / month{mo} / day{d}}.time_since_epoch().count();
    return Instant{double(days) * 86400 + h * 3600 + mi * 60};
}

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
    void set(const char* value) const {
        if (value)
            ::setenv(name_, value, 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

// Zones whose rules changed after the copy inside ICU was made (2022e), or that are newer still.
TEST(ZoneCalendar, TodaysRulesComeFromTheSystemDatabase) {
    struct Case {
        const char* zone;
        int offsetMinutes; // on 2026-07-01 12:00 UTC
        const char* time;  // de_DE short time then
    };
    const Case cases[] = {
        {"America/Mexico_City", -6 * 60, "06:00"},   // no daylight saving since 2022
        {"America/Ciudad_Juarez", -6 * 60, "06:00"}, // added 2022
        {"America/Coyhaique", -3 * 60, "09:00"},     // added 2025
        {"Africa/Cairo", 3 * 60, "15:00"},           // daylight saving again since 2023
        {"America/Nuuk", -1 * 60, "11:00"},          // -02 standard since 2023
        {"Asia/Almaty", 5 * 60, "17:00"},            // +05 since 2024
        {"Africa/Casablanca", 1 * 60, "13:00"},
        {"Australia/Lord_Howe", 10 * 60 + 30, "22:30"},
    };
    const Instant noon = utc(2026, 7, 1, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ASSERT_TRUE(ZoneCalendar::known(c.zone));
        Locality locality = Locality::make(c.zone, "de_DE");
        EXPECT_EQ(locality.calendar->zone(), c.zone);
        EXPECT_EQ(locality.calendar->utcOffset(noon), c.offsetMinutes * 60);
        EXPECT_EQ(locality.formats->shortTime(noon), c.time);
        Instant local = noon.adding(c.offsetMinutes * 60);
        Instant midnight = Instant{local.seconds - std::fmod(local.seconds, 86400)};
        EXPECT_EQ(locality.calendar->startOfDay(noon), midnight.adding(-c.offsetMinutes * 60));
        EXPECT_EQ(locality.calendar->addingDays(1, noon), noon.adding(24 * hour));
    }
}

// A day runs from its first instant to the next day's, wherever midnight was skipped or repeated.
TEST(ZoneCalendar, ADayRunsFromItsFirstInstantToTheNextDays) {
    struct Case {
        const char* zone;
        Instant at, start, end;
    };
    const Case cases[] = {
        // Midnight skipped: 2018-11-04 began at 01:00 (-02).
        {"America/Sao_Paulo", utc(2018, 11, 4, 12), utc(2018, 11, 4, 3), utc(2018, 11, 5, 2)},
        // The day before it ends at that 01:00.
        {"America/Sao_Paulo", utc(2018, 11, 3, 12), utc(2018, 11, 3, 3), utc(2018, 11, 4, 3)},
        // 2011-12-30 was skipped: the 29th (-10) runs into the 31st (+14).
        {"Pacific/Apia", utc(2011, 12, 29, 20), utc(2011, 12, 29, 10), utc(2011, 12, 30, 10)},
        // Clocks back at 01:00 (Europe/London, 2026-10-25): a day of 25 hours.
        {"Europe/London", utc(2026, 10, 25, 12), utc(2026, 10, 24, 23), utc(2026, 10, 26, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ZoneCalendar calendar(c.zone);
        auto day = calendar.dayInterval(c.at);
        ASSERT_TRUE(day);
        EXPECT_EQ(day->start.seconds, c.start.seconds);
        EXPECT_EQ(day->end.seconds, c.end.seconds);
        EXPECT_EQ(day->start, calendar.startOfDay(c.at));
        EXPECT_TRUE(calendar.isSameDay(day->end.adding(-1), c.at));
        EXPECT_FALSE(calendar.isSameDay(day->end, c.at));
    }
    EXPECT_FALSE(ZoneCalendar("UTC").dayInterval(Instant{1e300}));
}

TEST(ZoneCalendar, OnlyNamesOfZoneFilesInTheDatabaseAreZones) {
    for (const char* zone : {"UTC", "Etc/UTC", "Europe/Berlin", "Etc/GMT+5",
                             "America/Argentina/Buenos_Aires", "US/Eastern"})
        EXPECT_TRUE(ZoneCalendar::known(zone)) << zone;
    for (const char* zone : {"", "Mars/Olympus", "Europe", "Europe/", "/etc/passwd",
                             "../../../etc/passwd", "Europe/../Europe/Berlin", "Europe//Berlin",
                             "./UTC", "Europe/Berlin ", "zone.tab", "tzdata.zi"})
        EXPECT_FALSE(ZoneCalendar::known(zone)) << '"' << zone << '"';
    EXPECT_EQ(ZoneCalendar("Mars/Olympus").zone(), "UTC");
    EXPECT_EQ(ZoneCalendar("Mars/Olympus").utcOffset(utc(2026, 7, 1, 12)), 0);
}

TEST(ZoneCalendar, TzNamesTheZoneOrIsReportedAsNamingNone) {
    std::string system;
    {
        ScopedEnv tz("TZ", nullptr);
        ZoneCalendar::EnvironmentZone none = ZoneCalendar::environmentZone();
        EXPECT_TRUE(ZoneCalendar::known(none.zone)) << none.zone;
        EXPECT_EQ(none.problem, "");
        system = none.zone;
    }
    struct Case {
        const char* tz;
        std::string zone;
        bool problem;
    };
    const Case cases[] = {
        {"Europe/Berlin", "Europe/Berlin", false},
        {":America/Sao_Paulo", "America/Sao_Paulo", false},
        {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo", false},
        {"Mars/Olympus", system, true},
        {"", system, true},
        {"CET-1CEST,M3.5.0,M10.5.0/3", system, true},
        {"../../etc/passwd", system, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        ScopedEnv tz("TZ", c.tz);
        ZoneCalendar::EnvironmentZone environment = ZoneCalendar::environmentZone();
        EXPECT_EQ(environment.zone, c.zone);
        EXPECT_EQ(environment.problem.empty(), !c.problem) << environment.problem;
        if (c.problem) {
            EXPECT_NE(environment.problem.find(std::string("TZ=") + c.tz), std::string::npos);
        }
        EXPECT_EQ(Locality::make("", "en_US").calendar->zone(), c.zone);
    }
}

namespace {

// zic, which compiles zone sources into the files of the database; on every Debian machine.
std::optional<std::string> zic() {
    for (const char* candidate : {"/usr/sbin/zic", "/usr/bin/zic", "/sbin/zic", "/bin/zic"})
        if (std::filesystem::exists(candidate)) return std::string(candidate);
    return std::nullopt;
}

// A temporary folder that serves as the time-zone database.
class CompiledZone : public ::testing::Test {
protected:
    larkspin::testing::TemporaryFolder temporary{"larkspin-zones"};
    const std::filesystem::path folder = temporary.path();

    // Compiles `source` into the folder, replacing any zone of the same name.
    void compile(const std::string& source) {
        std::filesystem::path file = folder / "source.zi";
        std::ofstream(file) << source;
        std::string line = *zic() + " -d '" + folder.string() + "' '" + file.string() + "'";
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
    }
};

} // namespace

// The rules are read from the folder TZDIR names, afresh once the zone file there changes: a
// change of rules compiled with zic changes the answers at once, in the same process.
TEST_F(CompiledZone, ARuleChangeInTheDatabaseChangesTheAnswers) {
    if (!zic()) GTEST_SKIP() << "zic is not installed";
    ScopedEnv tzdir("TZDIR", folder.c_str());
    const Instant noon = utc(2026, 7, 1, 12);

    compile("Rule Test 2000 max - Mar lastSun 2:00 1:00 S\n"
            "Rule Test 2000 max - Oct lastSun 3:00 0 -\n"
            "Zone Test/Shifting 1:00 Test TST/TDT\n");
    ASSERT_TRUE(ZoneCalendar::known("Test/Shifting"));
    Locality summerTime = Locality::make("Test/Shifting", "de_DE");
    EXPECT_EQ(summerTime.calendar->utcOffset(noon), 2 * hour);
    EXPECT_EQ(summerTime.calendar->startOfDay(noon), utc(2026, 6, 30, 22));
    EXPECT_EQ(summerTime.formats->shortTime(noon), "14:00");

    // The government abolishes summer time.
    compile("Zone Test/Shifting 1:00 - TST\n");
    Locality standardTime = Locality::make("Test/Shifting", "de_DE");
    EXPECT_EQ(standardTime.calendar->utcOffset(noon), 1 * hour);
    EXPECT_EQ(standardTime.calendar->startOfDay(noon), utc(2026, 6, 30, 23));
    EXPECT_EQ(standardTime.formats->shortTime(noon), "13:00");

    // Only that folder is read: the system's zones are not in it, UTC needs no file.
    EXPECT_FALSE(ZoneCalendar::known("Europe/Berlin"));
    EXPECT_TRUE(ZoneCalendar::known("UTC"));
    EXPECT_EQ(ZoneCalendar::databaseFolder(), folder);
}
