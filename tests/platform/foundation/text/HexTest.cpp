/*
 * Checks scanHexLongLong's reading of hex text, and hexDigitValue's conversion of a single digit.
 */
#include "platform/foundation/text/Hex.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ScanHexLongLong, ReadsLikeThePlatformScanner) {
    EXPECT_EQ(scanHexLongLong("ff8000"), 0xff8000u);
    EXPECT_EQ(scanHexLongLong("FF8000"), 0xff8000u);
    // Leading whitespace and a 0x or 0X prefix are skipped, and reading stops at the first
    // character that is not hex.
    EXPECT_EQ(scanHexLongLong("  0x1F"), 0x1fu);
    EXPECT_EQ(scanHexLongLong("\n\t0X1f"), 0x1fu);
    EXPECT_EQ(scanHexLongLong("0xzz"), 0u); // the "0" is the number
    EXPECT_EQ(scanHexLongLong("12zz"), 0x12u);
    // Text whose first character after any whitespace is not a hex digit gives nullopt.
    EXPECT_EQ(scanHexLongLong("#ff800"), std::nullopt);
    EXPECT_EQ(scanHexLongLong("-1"), std::nullopt);
    EXPECT_EQ(scanHexLongLong(""), std::nullopt);
    EXPECT_EQ(scanHexLongLong("ffffffffffffffffff"), ~std::uint64_t{0}); // too large: the largest
}

TEST(HexDigitValue, TakesDigitsOfEitherCaseOnly) {
    EXPECT_EQ(hexDigitValue('0'), 0u);
    EXPECT_EQ(hexDigitValue('9'), 9u);
    EXPECT_EQ(hexDigitValue('a'), 10u);
    EXPECT_EQ(hexDigitValue('F'), 15u);
    // The characters just outside each digit range, and NUL, are all rejected.
    for (char c : {'g', 'G', '/', ':', '@', '`', ' ', '\0'})
        EXPECT_EQ(hexDigitValue(c), std::nullopt) << int(c);
}

} // namespace
} // namespace platform
