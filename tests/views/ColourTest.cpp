#include "views/Colour.h"

#include <gtest/gtest.h>
#include <ostream>

namespace platform::ui {
void PrintTo(const Color& c, std::ostream* out) {
    *out << name(c.kind) << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.alpha << ")";
}
} // namespace platform::ui

namespace larkspin {
namespace {

using platform::ui::Color;

const Color orange = Color::sRGB(1.0, 128 / 255.0, 0.0, 1.0);

struct Case {
    const char* text;
    Color expected;
};

TEST(Colour, ReadsSixHexDigitsAfterOneOptionalHash) {
    const Case cases[] = {
        {"#FF8000", orange},
        {"FF8000", orange},
        {"#ff8000", orange},
        {"#Ff8000", orange},
        {"#007aff", Color::sRGB(0, 0x7a / 255.0, 1.0)},
        {"#000000", Color::sRGB(0, 0, 0)},
        {"#fff", Color::accentColor()},
        {"fff", Color::accentColor()},
        {"", Color::accentColor()},
        {"#", Color::accentColor()},
        {"#ff80001", Color::accentColor()},
        // One "#" goes; "#ff800" is six characters but starts with no digit.
        {"##ff800", Color::accentColor()},
        {"zzzzzz", Color::accentColor()},
        // The scanner reads the leading digits and stops at the first other character.
        {"12zzzz", Color::sRGB(0, 0, 0x12 / 255.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colour(c.text), c.expected);
    }
}

TEST(Colour, IsSRGBAtFullOpacity) {
    Color c = colour("#FF8000");
    EXPECT_EQ(c.kind, Color::Kind::sRGB);
    EXPECT_DOUBLE_EQ(c.r, 1.0);
    EXPECT_NEAR(c.g, 0.502, 0.001);
    EXPECT_DOUBLE_EQ(c.b, 0.0);
    EXPECT_DOUBLE_EQ(c.alpha, 1.0);
}

TEST(Colour, CountsACharacterOfSeveralBytesOnce) {
    // Six characters, one of them two bytes long: the length test passes, the scanner reads "ab".
    EXPECT_EQ(colour("ab\xC3\xA9"
                     "def"),
              Color::sRGB(0, 0, 0xab / 255.0));
    // Seven bytes in six characters after the "#": still six.
    EXPECT_EQ(colour("#12345\xC3\xA9"), Color::sRGB(0x01 / 255.0, 0x23 / 255.0, 0x45 / 255.0));
    // An emoji of four bytes with five digits: six characters.
    EXPECT_EQ(colour("\xF0\x9F\x98\x80"
                     "12345"),
              Color::accentColor());
    // "e" and a combining accent are one character: five in all, not six.
    EXPECT_EQ(colour("1234e\xCC\x81"), Color::accentColor());
    // Six bytes, but three characters.
    EXPECT_EQ(colour("\xC3\xA9\xC3\xA9\xC3\xA9"), Color::accentColor());
}

} // namespace
} // namespace larkspin
