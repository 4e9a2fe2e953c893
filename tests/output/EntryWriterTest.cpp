// The streamed timeline: the quick way it is written (rows and details copied from what earlier
// entries wrote) must give the very bytes that writing every value through the JSON writer gives.
#include "output/EntryWriter.h"
#include "support/SnapshotBuilder.h"

#include <gtest/gtest.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace larkspin;
using larkspin::testing::SnapshotBuilder;
using larkspin::testing::tenOClock;

constexpr double minute = 60'000, hour = 60 * minute;

platform::Instant in(double ms) {
    return platform::Instant::fromMilliseconds(tenOClock + ms);
}

// What a FILE received.
template <class Write> std::string captured(Write write) {
    std::FILE* file = std::tmpfile();
    write(file);
    std::fflush(file);
    std::string out(std::size_t(std::ftell(file)), '\0');
    std::rewind(file);
    out.resize(std::fread(out.data(), 1, out.size(), file));
    std::fclose(file);
    return out;
}

// The same JSON without its spaces, as RapidJSON writes it compactly.
std::string compact(const std::string& json) {
    rapidjson::Reader reader;
    rapidjson::StringStream in(json.c_str());
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    EXPECT_TRUE(reader.Parse<rapidjson::kParseFullPrecisionFlag>(in, writer))
        << json.substr(0, 200);
    return std::string(out.GetString(), out.GetSize()) + "\n";
}

struct Timeline {
    SnapshotRef snapshot;
    DoneRef done;
    TicksRef ticks;

    std::vector<LarkspinEntry> entries(std::string place, std::vector<double> offsets,
                                       const platform::Locality& locality) const {
        std::vector<LarkspinEntry> out;
        for (double offset : offsets)
            out.push_back({in(offset), snapshot, done, "k\"ey", ticks, place, locality});
        return out;
    }
};

// Rows that turn late between entries, ticks that lapse between them, untimed and undated ones,
// a day change, a list holding ids from `more` and ids no record holds, ids that need escapes,
// and meetings today and tomorrow.
Timeline busyTimeline() {
    SnapshotBuilder b;
    b.reminder("early", in(-2 * hour));
    b.reminder("soon", in(30 * minute));
    b.reminder("soon-untimed", in(30 * minute), false); // the same due time, no time text
    b.reminder("later", in(3 * hour));
    b.reminder("late\"quote", in(90 * minute));
    b.reminder("tab\there", in(5 * hour));
    b.reminder("caf\xC3\xA9", in(6 * hour));
    b.reminder("untimed", in(-10 * hour), false);
    b.reminder("tomorrow", in(20 * hour));
    b.reminder("undated", std::nullopt);
    b.reminder("done", in(hour));
    b.reminder("ticked", in(2 * hour));
    b.reminder("ticked-long-ago", in(-hour));
    b.more("extra", in(4 * hour));
    b.more("soon", in(45 * minute)); // replaces the first record of "soon" in the list
    b.place("L", {"soon", "extra", "missing", "ticked", "undated", "done", "soon"}, 9);
    b.meeting("m1", in(5 * minute), in(hour));
    b.meeting("m\\2", in(20 * hour), in(21 * hour));
    b.meeting("m3", in(-3 * hour), in(-2 * hour));
    b.meeting("m4", in(2 * hour), in(4 * hour)); // soon only from the entry at 3 hours
    b.word("tomorrow", "Morgen");
    DoneSet done{"done"};
    TickTable ticks{{"ticked", tenOClock + 40 * minute}, {"ticked-long-ago", tenOClock - hour}};
    return {b.build(), std::make_shared<const DoneSet>(done),
            std::make_shared<const TickTable>(ticks)};
}

std::string streamed(const std::vector<LarkspinEntry>& entries, bool pretty) {
    return captured([&](std::FILE* file) { streamTimeline(file, entries, pretty); });
}

TEST(StreamedTimeline, CopiedRowsAreTheBytesTheWriterWrites) {
    const Timeline timeline = busyTimeline();
    const platform::Locality berlin = platform::Locality::make("Europe/Berlin", "de_DE");
    struct Case {
        const char* name;
        std::string place;
        std::vector<double> offsets;
    };
    const std::vector<Case> cases = {
        {"today, across midnight",
         "today",
         {0, 29 * minute, 30 * minute, 40 * minute + 3000, 90 * minute, 3 * hour, 14 * hour,
          14 * hour + 1, 20 * hour}},
        {"a list", "L", {0, 30 * minute, 40 * minute + 2999, 40 * minute + 3000, 15 * hour}},
        {"out of order", "today", {3 * hour, 0, 20 * hour, 30 * minute}},
        {"one entry", "today", {0}},
    };
    for (const Case& c : cases) {
        auto entries = timeline.entries(c.place, c.offsets, berlin);
        std::string quick = streamed(entries, false);
        EXPECT_EQ(quick, compact(streamed(entries, true))) << c.name;
        EXPECT_EQ(quick.back(), '\n');
    }
}

// Enough rows that the lists are kept in several blocks, some of which fall empty (rows due
// tomorrow, done ones), rows due on many days and at the same times, and an answer longer than the
// output's buffer, so that blocks change both while the output still holds their old bytes and
// after it wrote them.
TEST(StreamedTimeline, ManyRowsInSeveralBlocks) {
    SnapshotBuilder b;
    DoneSet done;
    for (int i = 0; i < 90; ++i) {
        std::string id = "row-" + std::to_string(i);
        b.reminder(id, in(-2 * hour + i * 20 * minute), i % 5 != 0);
        if (i % 7 == 3 || (i >= 40 && i < 60)) done.insert(id);
    }
    for (int i = 1; i <= 12; ++i) // overdue, over the days before
        b.reminder("old-" + std::to_string(i), in(-i * 9 * hour), i % 2 == 0);
    for (int i = 0; i < 40; ++i)
        b.meeting("meeting-" + std::to_string(i), in(i * 30 * minute), in(i * 30 * minute + hour));
    const Timeline timeline{b.build(), std::make_shared<const DoneSet>(done),
                            std::make_shared<const TickTable>()};
    std::vector<double> offsets;
    for (int i = 0; i < 48; ++i)
        offsets.push_back(i * 37 * minute);
    auto entries =
        timeline.entries("today", offsets, platform::Locality::make("Europe/Berlin", "en_US"));
    std::string quick = streamed(entries, false);
    EXPECT_GT(quick.size(), 200'000u);
    EXPECT_EQ(quick, compact(streamed(entries, true)));
}

TEST(StreamedTimeline, EntriesThatReadDifferentFilesAreEachWrittenWhole) {
    const Timeline first = busyTimeline(), second = busyTimeline();
    const platform::Locality locality = platform::Locality::make("UTC", "en_US");
    auto entries = first.entries("today", {0, hour}, locality);
    for (LarkspinEntry& e : second.entries("L", {2 * hour}, locality))
        entries.push_back(e);
    std::string answer = streamed(entries, false);
    EXPECT_EQ(answer, compact(streamed(entries, true)));
    EXPECT_NE(answer.find(R"("shownPlace":"L")"), std::string::npos);
}

// Through a pipe, the system may take fewer bytes than it was given; nothing is lost or repeated.
TEST(StreamedTimeline, APipeReceivesTheWholeAnswer) {
    const Timeline timeline = busyTimeline();
    std::vector<double> offsets;
    for (int i = 0; i < 48; ++i)
        offsets.push_back(i * 20 * minute);
    auto entries = timeline.entries("today", offsets, platform::Locality::make("UTC", "en_US"));
    const std::string expected = streamed(entries, false);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string received;
    std::thread reader([&] {
        char chunk[777]; // small reads, so that writes stop part way
        ssize_t n;
        while ((n = read(ends[0], chunk, sizeof chunk)) > 0)
            received.append(chunk, std::size_t(n));
    });
    std::FILE* out = fdopen(ends[1], "w");
    std::optional<std::uint64_t> written = streamTimeline(out, entries, false);
    std::fclose(out);
    reader.join();
    close(ends[0]);
    EXPECT_EQ(received, expected);
    EXPECT_EQ(written, std::optional<std::uint64_t>(expected.size()));
}

} // namespace
