#include "platform/foundation/json/JsonSyntax.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

// The byte a person is pointed at: where the syntax breaks (the end, when the text stops too
// soon), the last byte of a token that may not stand where it does, or the start of a number too
// large for a double.
TEST(JsonSyntax, PointsAtTheFirstFault) {
    struct Case {
        std::string_view text;
        std::optional<std::size_t> offset; // none: JSON
        bool outOfRange = false;
    };
    const Case cases[] = {
        {R"({"a": [1, true, null, "x\u00e9"]})", std::nullopt},
        {"123456789012345678901234567890", std::nullopt},
        {"1e-400", std::nullopt},
        {"[0e99999, 1]", std::nullopt},
        {R"({"a": 1e400})", 6, true},
        {"[-1e400, x]", 1, true},
        {"[1e400\"x\"]", 1, true},
        {"[1, 2", 5},
        {"", 0},
        {"  ", 2},
        {"[\"abc", 5},
        {"[1 2]", 3},
        {R"({"a" "b"})", 7},
        {"[true false]", 10},
        {R"({"a":1,})", 7},
        {"null x", 5},
        {"tru]", 3},
        {"[01]", 2},
        {"[1.]", 3},
        {"[\"a\x01\"]", 3},
        {"[\"\xe2\x82"
         "A\"]",
         4},
        {"[\xc3\xa9]", 1},
        {R"("\q")", 2},
        {R"("\ud800x")", 7},
        {R"({"a\u12": 1})", 7},
        {"{\"v\": 1,\n \"at\": 0,\n \"\xc3\xa9\" 1,\n \"words\": {}}", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<JsonSyntaxFault> fault = jsonSyntaxFault(c.text);
        ASSERT_EQ(fault.has_value(), c.offset.has_value());
        if (!fault) continue;
        EXPECT_EQ(fault->offset, *c.offset);
        EXPECT_EQ(fault->outOfRange, c.outOfRange);
    }
}

} // namespace
} // namespace platform
