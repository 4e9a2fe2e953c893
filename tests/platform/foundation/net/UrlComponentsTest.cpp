/*
 * Checks UrlComponents in four ways: its percent encoding of query parts, building a URL from
 * scheme, host, path and query items, and parsing that URL back. It also checks the combinations
 * of parts that form no URL, where url() or parse gives an empty optional.
 */
#include "platform/foundation/net/UrlComponents.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UrlComponents, QueryItemEncoding) {
    struct Case {
        std::string text, encoded;
    };
    // Unreserved characters and most sub-delimiters pass through unchanged. Space, &, = and # are
    // escaped, as is % itself. Each byte outside ASCII becomes its own uppercase %XX.
    const std::vector<Case> cases = {
        {"AZaz09-._~!$'()*+,;:@/?", "AZaz09-._~!$'()*+,;:@/?"},
        {"a+b c&d=e/f?g#h", "a+b%20c%26d%3De/f?g%23h"},
        {"100%", "100%25"},
        {"\"<>[\\]^`{|}", "%22%3C%3E%5B%5C%5D%5E%60%7B%7C%7D"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlComponents::percentEncodeQueryItemPart(c.text), c.encoded) << c.text;
        // Decoding each encoded form must give the original bytes back.
        EXPECT_EQ(UrlComponents::percentDecode(c.encoded), c.text);
    }
}

TEST(UrlComponents, FormsAndParsesUrls) {
    UrlComponents parts;
    parts.scheme = "larkspin";
    parts.host = "widget";
    parts.path = "/a b";
    // A nullopt value writes the bare name, and an empty value keeps the = sign.
    parts.setQueryItems({{"x", "1&2"}, {"flag", std::nullopt}, {"e", ""}});
    EXPECT_EQ(parts.percentEncodedQuery(), "x=1%262&flag&e=");
    EXPECT_EQ(parts.url(), "larkspin://widget/a%20b?x=1%262&flag&e=");

    auto back = UrlComponents::parse(*parts.url());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->scheme, "larkspin");
    EXPECT_EQ(back->host, "widget");
    EXPECT_EQ(back->path, "/a b");
    EXPECT_EQ(back->queryItems(),
              (std::vector<QueryItem>{{"x", "1&2"}, {"flag", std::nullopt}, {"e", ""}}));

    // A query set this way is used verbatim, with no further escaping.
    parts.setPercentEncodedQuery("verbatim=%2B");
    EXPECT_EQ(parts.url(), "larkspin://widget/a%20b?verbatim=%2B");
    parts.setPercentEncodedQuery(std::nullopt);
    EXPECT_EQ(parts.url(), "larkspin://widget/a%20b");
}

TEST(UrlComponents, PartsThatFormNoUrl) {
    UrlComponents parts;
    // A scheme starting with a digit forms no URL.
    parts.scheme = "1bad";
    EXPECT_FALSE(parts.url());
    parts.scheme = "ok";
    parts.host = "h";
    // When there is a host, a path not starting with / forms no URL.
    parts.path = "relative";
    EXPECT_FALSE(parts.url());
    parts.path = "/";
    // A raw space or an incomplete escape in a set query also forms no URL.
    parts.setPercentEncodedQuery("a b");
    EXPECT_FALSE(parts.url());
    parts.setPercentEncodedQuery("a%2");
    EXPECT_FALSE(parts.url());
    // No host and a path that would read as one: "a:" + "//b" is a://b, host b.
    parts.setPercentEncodedQuery(std::nullopt);
    parts.host = "";
    parts.path = "//b";
    EXPECT_FALSE(parts.url());
    // Parsing gives an empty host and a path of //b, which url() then refuses for the reason
    // above.
    auto emptyHost = UrlComponents::parse("a:////b");
    ASSERT_TRUE(emptyHost);
    EXPECT_FALSE(emptyHost->url());
    EXPECT_FALSE(UrlComponents::parse("no scheme"));
    EXPECT_FALSE(UrlComponents::percentDecode("%G0"));
}

} // namespace
} // namespace platform
