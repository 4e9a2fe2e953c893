/*
 * Checks that decodeSnapshot answers every hostile input without crashing and refuses each bad
 * file whole, with no snapshot at all. The inputs are a public suite of JSON parsing cases slotted
 * in as unknown values, every truncation, invalid UTF-8 and control bytes, extreme nesting,
 * numbers past the double and 64-bit edges, and a 100 MB file.
 */
#include "model/Decoding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace larkspin {
namespace {

const std::string reminder =
    R"({"id":"r1","title":"T","timed":true,"list":"L","color":["#fff"],"flagged":false})";
const std::string valid = R"({"v":1,"at":1,"reminders":[)" + reminder + R"(],"words":{}})";

// Places the value twice: as the first member of a reminder, before any required key, and as a
// last top-level key, so skipping must work at both levels. The value is pasted raw, so broken
// JSON in it breaks the whole file.
std::string withUnknownValue(const std::string& value) {
    return R"({"v":1,"at":1,"reminders":[{"unknown":)" + value +
           R"(,"id":"r1","title":"T","timed":true,"list":"L","color":[],"flagged":false}],"words":{},"zzz":)" +
           value + "}";
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The public JSON parsing suite (its cases and licence are kept in tests/data): whatever valid JSON
// an unknown key holds is ignored, and invalid JSON there makes the whole file fail. The i_
// documents are left to the parser.
TEST(HostileInput, UnknownKeysHoldAnyValidJsonAndNothingElse) {
    std::filesystem::path suite = std::filesystem::path(LARKSPIN_SOURCE_DIR) / "tests" / "data" /
                                  "JSONTestSuite" / "test_parsing";
    ASSERT_TRUE(std::filesystem::is_directory(suite)) << suite;
    int accepted = 0, refused = 0;
    for (const auto& file : std::filesystem::directory_iterator(suite)) {
        std::string name = file.path().filename().string();
        // Suite names start with y, n or i and an underscore; any other file there is skipped.
        if (name.size() < 2 || name[1] != '_') continue;
        std::string json = withUnknownValue(contentOf(file.path()));
        if (name[0] == 'y') {
            EXPECT_TRUE(decodeSnapshot(json))
                << name << ": " << diagnoseSnapshot(platform::Bytes(json)).fault.text();
            ++accepted;
        } else if (name[0] == 'n') {
            EXPECT_FALSE(decodeSnapshot(json)) << name;
            ++refused;
        } else {
            (void)decodeSnapshot(json); // either answer, but an answer
        }
    }
    // The floors keep the test from passing when most of the suite goes missing or is skipped.
    EXPECT_GT(accepted, 90);
    EXPECT_GT(refused, 180);
}

TEST(HostileInput, EveryTruncationFails) {
    // Each prefix, from the empty string to all but the last byte, must fail; a size of 1 leaves
    // just "{".
    for (std::size_t size = 0; size < valid.size(); ++size)
        EXPECT_FALSE(decodeSnapshot(std::string_view(valid).substr(0, size))) << size;
    EXPECT_TRUE(decodeSnapshot(valid));
}

TEST(HostileInput, BadBytesFail) {
    auto in = [](std::string s) {
        return R"({"v":1,"at":1,"reminders":[],"words":{"w":")" + s + R"("}})";
    };
    EXPECT_TRUE(decodeSnapshot(in("ok")));
    EXPECT_FALSE(decodeSnapshot(in("\xff")));                 // not UTF-8
    EXPECT_FALSE(decodeSnapshot(in("\xc0\xaf")));             // overlong
    EXPECT_FALSE(decodeSnapshot(in("\xed\xa0\x80")));         // surrogate
    EXPECT_FALSE(decodeSnapshot(in(std::string("a\0b", 3)))); // raw NUL in a string
    EXPECT_FALSE(decodeSnapshot(in("\x1f")));                 // raw control character
    EXPECT_FALSE(decodeSnapshot(valid + std::string(1, '\0')));
    EXPECT_FALSE(decodeSnapshot(withUnknownValue("\"\xfe\"")));
    EXPECT_TRUE(decodeSnapshot(in("\\u0000"))); // an escaped NUL is a character like any other
}

TEST(HostileInput, DeepNestingFailsWithoutCrashing) {
    for (std::size_t depth : {100000u, 2000u}) {
        std::string deep = std::string(depth, '[') + std::string(depth, ']');
        EXPECT_FALSE(decodeSnapshot(withUnknownValue(deep))) << depth;
        std::string open = std::string(depth, '{');
        EXPECT_FALSE(decodeSnapshot(withUnknownValue(open))) << depth;
    }
    // 500 levels, plus the levels around the reminder, still decode, so the refusal sits above
    // that depth and at or below 2000.
    std::string fine = std::string(500, '[') + std::string(500, ']');
    EXPECT_TRUE(decodeSnapshot(withUnknownValue(fine)));
}

TEST(HostileInput, NumbersOutOfRange) {
    auto with = [](std::string at, std::string count) {
        return R"({"v":1,"at":)" + at +
               R"(,"reminders":[],"places":[{"id":"p","name":"n","color":[],"ids":[],"count":)" +
               count + R"(}],"words":{}})";
    };
    EXPECT_TRUE(decodeSnapshot(with("1e308", "-9223372036854775808")));
    EXPECT_FALSE(decodeSnapshot(with("1e309", "1")));
    EXPECT_FALSE(decodeSnapshot(with("-1e400", "1")));
    // One below the least 64-bit integer, then one past the largest unsigned 64-bit value, must
    // both be refused.
    EXPECT_FALSE(decodeSnapshot(with("1", "-9223372036854775809")));
    EXPECT_FALSE(decodeSnapshot(with("1", "18446744073709551616")));
    // An exponent is refused where a whole number is asked for, even though the value, 1000, is
    // whole.
    EXPECT_FALSE(decodeSnapshot(with("1", "1e3")));
    EXPECT_FALSE(decodeSnapshot(with("NaN", "1")));
    EXPECT_FALSE(decodeSnapshot(with("Infinity", "1")));
    EXPECT_FALSE(decodeSnapshot(with("01", "1")));
}

// A file of 100 MB decodes whole, and the same file cut short fails whole.
TEST(HostileInput, HundredMegabytes) {
    std::string json = R"({"v":1,"at":1,"words":{},"reminders":[)";
    json.reserve(100'500'000);
    std::size_t count = 0;
    // Appends whole reminders until the text reaches 100 MB, counting them so the decoded size can
    // be checked; only the first gets no leading comma.
    while (json.size() < 100'000'000) {
        if (count++) json += ',';
        json += reminder;
    }
    json += "]}";
    platform::Bytes bytes(json);
    // Times only the decode; the figure is reported, not asserted, so a slow machine does not fail
    // the test.
    auto started = std::chrono::steady_clock::now();
    SnapshotRef s = decodeSnapshot(bytes);
    auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->reminders.size(), count);
    EXPECT_EQ(s->reminders.back().id, "r1");
    RecordProperty("decodeSeconds", std::to_string(took));
    std::cout << "decoding 100 MB took " << took << " s\n";
    // Dropping the last byte removes the closing brace, leaving a file whose every reminder is
    // whole but which must still fail.
    json.resize(json.size() - 1);
    EXPECT_FALSE(decodeSnapshot(json));
}

} // namespace
} // namespace larkspin
