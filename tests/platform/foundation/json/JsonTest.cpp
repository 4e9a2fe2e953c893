/*
 * Tests the JSON layer itself: a fault inside a skipped value keeps its slash-separated path, two
 * documents read at once do not disturb each other, and a name-to-number map is written as a
 * compact object.
 */
#include "platform/foundation/json/Json.h"

#include <gtest/gtest.h>

#include <map>

namespace platform {
namespace {

// The layer's own promises, apart from any record: paths of faults inside ignored values, and
// two documents read at once.
TEST(Json, FaultsInsideSkippedValuesHaveTheirPath) {
    Bytes bytes(R"({"a":{"b":[0,1,{"c":nul}]}})");
    JsonDocument document(bytes);
    EXPECT_FALSE(document.read("an object", [](JsonValue& root) { return root.skip(); }));
    // Path segments are member names and array indices: "a", "b", element 2, then "c".
    EXPECT_EQ(document.fault().path, "/a/b/2/c");
    EXPECT_EQ(document.fault().text(), "/a/b/2/c: expected null, found nul");
}

TEST(Json, TwoDocumentsAtOnce) {
    Bytes first(R"(["a"])"), second(R"(["b"])");
    JsonDocument one(first);
    JsonDocument two(second);
    std::string_view a, b;
    // The second document is read first, so each document must keep its own reading state.
    ASSERT_TRUE(two.read("", [&](JsonValue& v) {
        return v.readArray([&](JsonValue& e) { return e.readString(b); });
    }));
    ASSERT_TRUE(one.read("", [&](JsonValue& v) {
        return v.readArray([&](JsonValue& e) { return e.readString(a); });
    }));
    EXPECT_EQ(a, "a");
    EXPECT_EQ(b, "b");
}

TEST(Json, WritesNumberObjects) {
    std::map<std::string, double, std::less<>> table{{"a", 0.1}, {"b\"", 1765530000000}};
    // The whole number 1765530000000 is written with ".0", and the quote in the key is escaped.
    EXPECT_EQ(writeNumberObject(table), R"({"a":0.1,"b\"":1765530000000.0})");
}

} // namespace
} // namespace platform
