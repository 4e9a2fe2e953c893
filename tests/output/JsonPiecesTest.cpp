// Texts copied between quotes must be exactly those RapidJSON's Writer writes that way.
#include "output/JsonPieces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string writerString(std::string_view value) {
    return written([&](auto& w) { w.String(value.data(), rapidjson::SizeType(value.size())); });
}

TEST(JsonPieces, PlainTextsAreThoseTheWriterLeavesAsTheyAre) {
    // Escapes and non-ASCII bytes at the edges of the 16-byte chunks that are looked at together,
    // and in the tail after them.
    const std::string cases[] = {
        "",
        "r-000001-abcdef",
        "abcdefgh",
        "abcdefg\"",
        "\"bcdefgh",
        "abcdefghij\\",
        "ab\\cdefghij",
        "abc\x1f"
        "defgh",
        "abcdefghijklmno\n",
        "\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f",
        " !#$%&'()*+,-./[]^_`{|}~",
        "caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
        "e",
        "\xF0\x9F\x91\x8D thumbs",
        "broken \xC3 byte",
        "\xE2\x80\xA8 line separator",
        "abcdefghijklmnop",
        "abcdefghijklmno\"",
        "abcdefghijklmnop\\",
        "abcdefghijklmnopqrstuvwxyz01234\x01",
        "abcdefghijklmnopqrstuvwxyz012345 space after the second chunk",
        "abcdefghijklmnop\xC3\xA9 past ASCII in the second chunk",
        "abcdefghijklmnop\xC3 broken in the second chunk",
    };
    for (const std::string& value : cases) {
        SCOPED_TRACE(value);
        const bool writtenAsIs =
            platform::isUtf8(value) && writerString(value) == '"' + value + '"';
        EXPECT_EQ(needsNoEscaping(value), writtenAsIs);
        std::string quoted;
        appendQuoted(quoted, value);
        std::string expected;
        {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
            text(w, value);
            expected.assign(buffer.GetString(), buffer.GetSize());
        }
        EXPECT_EQ(quoted, expected);
    }
}

} // namespace
