/*
 * Checks the decoders for the small shared files: a done list that must be a JSON array of
 * strings, a tick table that must be an object of numbers, and a key whose Unicode white space is
 * trimmed. Each decoder gives an empty result on bad input, and the diagnose forms name the path.
 */
#include "model/Decoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace larkspin {
namespace {

TEST(DoneDecoding, ArrayOfStrings) {
    // Duplicate ids collapse, since the result is a set.
    EXPECT_EQ(decodeDone(R"(["a","a","b"])"), (DoneSet{"a", "b"}));
    EXPECT_EQ(decodeDone("[]"), DoneSet{});
    for (const char* bad : {R"(["a",7,"b"])", R"({"a":"b"})", "", R"(["a")", R"("a")", "null",
                            R"(["a",null])", R"(["a"] ["b"])"})
        EXPECT_FALSE(decodeDone(bad)) << bad;
    // The path is the failing element's index in the array.
    EXPECT_EQ(diagnoseDone(platform::Bytes(R"(["a",7,"b"])")).fault.text(),
              "/1: expected a string, found 7");
    EXPECT_EQ(diagnoseDone(platform::Bytes("7")).fault.text(),
              "the top level: expected an array, found 7");
}

TEST(TicksDecoding, ObjectOfNumbers) {
    // A repeated key keeps its last value, and an exponent is allowed here: 1.5e3 reads as 1500.
    EXPECT_EQ(decodeTicks(R"({"a":1765530000000,"b":1.5e3,"a":2})"),
              (TickTable{{"a", 2}, {"b", 1500}}));
    EXPECT_EQ(decodeTicks("{}"), TickTable{});
    for (const char* bad :
         {R"({"a":"1"})", R"([1])", R"({"a":null})", R"({"a":true})", "{", "", R"({"a":1e999})"})
        EXPECT_FALSE(decodeTicks(bad)) << bad;
    EXPECT_EQ(diagnoseTicks(platform::Bytes(R"({"a":1,"b":"x"})")).fault.text(),
              "/b: expected a number, found a string");
}

TEST(TicksEncoding, TimesReadBackAsTheSameDouble) {
    // A fixed seed keeps the random times the same on every run.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> times(0, 4e12);
    TickTable ticks;
    for (int i = 0; i < 2000; ++i)
        ticks["r" + std::to_string(i)] = times(random);
    ticks["bits"] = std::bit_cast<double>(random() & 0x7fefffffffffffffull);
    ticks["tiny"] = std::numeric_limits<double>::denorm_min();
    ticks["max"] = std::numeric_limits<double>::max();
    ticks["negative zero"] = -0.0;
    ticks["whole"] = 1765530000000;
    // A key needing quote, backslash and control-character escapes, plus a non-ASCII letter.
    ticks["\"quoted\" \\ and \u00e9 and \x01"] = 0.1;
    auto json = encodeTicks(ticks);
    ASSERT_TRUE(json);
    auto back = decodeTicks(*json);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), ticks.size());
    for (const auto& [id, at] : ticks) {
        ASSERT_TRUE(back->count(id)) << id;
        // Comparing bits rather than values tells -0.0 from 0.0 and demands that every written
        // number read back as the very same double.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back->at(id)), std::bit_cast<std::uint64_t>(at))
            << id;
    }
}

TEST(TicksEncoding, RefusesWhatJsonCannotHold) {
    // NaN, infinity and a key that is not UTF-8 have no JSON form, so encodeTicks returns nothing
    // rather than a partial text.
    EXPECT_FALSE(encodeTicks({{"a", std::nan("")}}));
    EXPECT_FALSE(encodeTicks({{"a", INFINITY}}));
    EXPECT_FALSE(encodeTicks({{"\xff", 1}}));
    EXPECT_EQ(encodeTicks({}), "{}");
}

TEST(KeyDecoding, TrimsUnicodeWhitespaceAtBothEnds) {
    EXPECT_EQ(decodeKey("  k-1 \n"), "k-1");
    EXPECT_EQ(decodeKey("\t\r\n\v\f k \xc2\x85"), "k");
    EXPECT_EQ(decodeKey("\xc2\xa0k\xe2\x80\xa8\xe2\x80\xa9\xe3\x80\x80"),
              "k"); // NBSP, LS, PS, ideographic
    // White space inside the key is kept; only the ends are trimmed.
    EXPECT_EQ(decodeKey("a b\nc"), "a b\nc");
    EXPECT_EQ(decodeKey(" \n\t "), "");
    EXPECT_EQ(decodeKey(""), "");
    EXPECT_EQ(decodeKey("\xe2\x80\x8bk"), "\xe2\x80\x8bk"); // zero-width space is not white space
    // Invalid UTF-8 anywhere gives no key at all rather than a trimmed one.
    EXPECT_FALSE(decodeKey("k\xff"));
    EXPECT_FALSE(decodeKey("\xc3"));
}

TEST(KeyDecoding, AByteOrderMarkIsNotPartOfTheKey) {
    EXPECT_EQ(decodeKey("\xef\xbb\xbfk\n"), "k");
    EXPECT_EQ(decodeKey("\xef\xbb\xbf"), "");
    EXPECT_EQ(decodeKey("k\xef\xbb\xbf"), "k\xef\xbb\xbf"); // only a leading one is a mark
}

} // namespace
} // namespace larkspin
