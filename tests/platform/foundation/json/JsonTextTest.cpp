#include "platform/foundation/json/JsonText.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

std::string formatted(double value) {
    char text[32];
    return std::string(text, formatDouble(value, text));
}

// The shortest text that reads back as the same double, laid out as every answer has always had
// it. RapidJSON's own Writer differs on many of these: 1e20 in full, no "+" and no leading zero
// in exponents, and another last digit where it stops rounding (the 17-digit ones).
TEST(JsonText, DoublesAsTheAnswersWriteThem) {
    const std::pair<double, const char*> cases[] = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {0.35, "0.35"},
        {-0.0, "-0.0"},
        {1e20, "1e+20"},
        {1.5e-07, "1.5e-07"},
        {0.0001, "0.0001"},
        {1e-05, "1e-05"},
        {123456789012345.0, "123456789012345.0"},
        {1e15, "1e+15"},
        {1797069600000.5, "1797069600000.5"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {3.8613536000000004e-05, "3.8613536000000004e-05"},
        {2.4076486000000002e+20, "2.4076486000000002e+20"},
        {120.54345, "120.54345"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(formatted(value), text) << text;
}

// Controls escaped in lower case, and each broken UTF-8 sequence (its longest start that could
// still have been a character) as one U+FFFD.
TEST(JsonText, TextsAsTheAnswersWriteThem) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain é", R"("plain é")"},
        {"\"\\/\b\f\n\r\t", R"("\"\\/\b\f\n\r\t")"},
        {"a\x01\x1f\x7f", R"("a\u0001\u001f)"
                          "\x7f\""},
        {"\xe2\x82"
         "A",
         "\"\xef\xbf\xbd"
         "A\""},
        {"\xff\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"end \xc3", "\"end \xef\xbf\xbd\""},
    };
    for (auto [value, text] : cases) {
        std::string written;
        appendJsonString(written, value);
        EXPECT_EQ(written, text);
    }
}

} // namespace
} // namespace platform
