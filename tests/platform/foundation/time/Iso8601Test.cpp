#include "platform/foundation/time/Iso8601.h"

#include <gtest/gtest.h>

using platform::Instant;
using platform::instantFromIso8601;

namespace {
constexpr double tenUtc = 1797069600; // 2026-12-12T10:00:00Z
} // namespace

TEST(Iso8601, TheExtendedFormWithAnOffsetIsRead) {
    struct Case {
        const char* text;
        double seconds;
    };
    const Case cases[] = {
        {"2026-12-12T10:00Z", tenUtc},
        {"2026-12-12T10:00:00Z", tenUtc},
        {"2026-12-12T11:00:00+01:00", tenUtc},
        {"2026-12-12T04:30-05:30", tenUtc},
        {"2026-12-12T10:00:00.250Z", tenUtc + 0.25},
        {"2026-12-12T10:00:01.5+00:00", tenUtc + 1.5},
        {"2026-12-12T10:00:00.000000001Z", tenUtc + 1e-9},
        {"2024-02-29T00:00Z", 1709164800},
        {"1969-12-31T23:59:59Z", -1},
        {"9999-12-31T23:59:59Z", 253402300799},
    };
    for (const Case& c : cases) {
        std::optional<Instant> at = instantFromIso8601(c.text);
        ASSERT_TRUE(at) << c.text;
        EXPECT_DOUBLE_EQ(at->seconds, c.seconds) << c.text;
    }
}

TEST(Iso8601, AnythingElseIsRefused) {
    for (const char* text : {
             "",
             "2026-12-12T10:00+-1:00", // a sign inside the offset
             "2026-12-12T10:00+ 1:00", // a space inside the offset
             " 2026-12-12T10:00+01:00",
             "2026-12-12T10:00+01:00 ",
             "2026-12-12T10:00",      // no offset
             "2026-12-12",            // no time
             "2026-12-12 10:00Z",     // a space for the T
             "2026-12-12t10:00z",     // lower case
             "2026-12-12T10:00+0100", // basic offset
             "2026-12-12T10:00+01",   // hours only
             "20261212T1000Z",        // basic form
             "2026-2-3T1:02Z",        // short fields
             "2026-12-12T10:00:0Z",   // short seconds
             "2026-12-12T10:00:00.Z", // a point without digits
             "2026-12-12T10:00.5Z",   // a fraction of a minute
             "2026-12-12T10:00:00.1234567890Z",
             "+2026-12-12T10:00Z",
             "2026-13-01T10:00Z",
             "2026-02-29T10:00Z", // not a leap year
             "2026-04-31T10:00Z",
             "2026-12-12T24:00Z",
             "2026-12-12T10:60Z",
             "2026-12-12T10:00+24:00",
             "2026-12-12T10:00+01:60",
             "2026-12-12T10:00Z2026-12-12T10:00Z",
         })
        EXPECT_FALSE(instantFromIso8601(text)) << '"' << text << '"';
}

TEST(Iso8601, UtcIsWrittenToTheSecond) {
    EXPECT_EQ(platform::iso8601Utc(Instant{tenUtc + 0.75}), "2026-12-12T10:00:00Z");
    EXPECT_EQ(platform::iso8601Utc(Instant{1765530}), "1970-01-21T10:25:30Z");
    EXPECT_EQ(platform::iso8601Utc(Instant{-0.5}), "1969-12-31T23:59:59Z");
    // Every year in four digits, as it is read.
    auto early = instantFromIso8601("0201-01-01T00:30+01:00");
    ASSERT_TRUE(early);
    EXPECT_EQ(platform::iso8601Utc(*early), "0200-12-31T23:30:00Z");
    EXPECT_TRUE(instantFromIso8601(platform::iso8601Utc(*early)));
}
