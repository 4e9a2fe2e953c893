/*
 * Tests the links widgets open: the order of the query items, place "today" being left out, and
 * percent-encoding that keeps the query readable for any key, event or place.
 */
#include "links/WidgetLink.h"

#include "model/Configuration.h"
#include "platform/foundation/net/UrlComponents.h"

#include <gtest/gtest.h>

namespace larkspin {
namespace {

using Items = std::vector<platform::QueryItem>;
using std::nullopt;

TEST(WidgetLink, ItemsInOrderAndTheTodayRule) {
    std::string base = std::string(config::urlScheme) + "://widget/";
    struct Case {
        std::string action, key;
        std::optional<std::string_view> event, place;
        std::string url;
    };
    // Items come as place, then event, then key. The key is always present, even when empty. An
    // empty event or place is kept once given. Only the exact lowercase "today" is dropped, so
    // "Today" stays. A space in the action becomes %20.
    const std::vector<Case> cases = {
        {"reminders", "k", nullopt, nullopt, "reminders?key=k"},
        {"reminders", "k", nullopt, "p", "reminders?place=p&key=k"},
        {"reminders", "k", nullopt, "today", "reminders?key=k"},
        {"reminders", "k", nullopt, "Today", "reminders?place=Today&key=k"},
        {"event", "k", "e", nullopt, "event?event=e&key=k"},
        {"meetings", "k", nullopt, nullopt, "meetings?key=k"},
        {"note", "k", "e", "p", "note?place=p&event=e&key=k"},
        {"meeting", "", nullopt, nullopt, "meeting?key="},
        {"event", "k", "", "", "event?place=&event=&key=k"},
        {"any thing", "k", nullopt, nullopt, "any%20thing?key=k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(widgetLink(c.action, c.key, c.event, c.place), base + c.url);
}

// Whatever the key, event and place hold, the query keeps three items that read back as given,
// and no bare "+" is left to be read as a space.
TEST(WidgetLink, QueryKeepsItsStructure) {
    // These texts carry URL delimiters, plus signs, percent escapes, non-ASCII bytes, control
    // characters and a single NUL byte. Each one must survive as a value.
    const std::vector<std::string> texts = {
        "a+b",  "a b",         "a&key=evil",        "x=y",         "#frag",
        "100%", "caf\xc3\xa9", "/path?q",           "\"<>{}|\\^`", "+",
        "%2B",  "\t\n",        std::string("\0", 1)};
    for (const std::string& text : texts) {
        auto url = widgetLink("event", text, text, text);
        ASSERT_TRUE(url) << text;
        // A "+" must be encoded, since a query parser may read a bare "+" as a space.
        EXPECT_EQ(url->find('+'), std::string::npos) << *url;
        EXPECT_EQ(url->find(' '), std::string::npos) << *url;
        EXPECT_EQ(url->find('#'), std::string::npos) << *url;
        auto parts = platform::UrlComponents::parse(*url);
        ASSERT_TRUE(parts) << *url;
        EXPECT_EQ(parts->scheme, config::urlScheme);
        EXPECT_EQ(parts->host, "widget");
        EXPECT_EQ(parts->path, "/event");
        EXPECT_EQ(parts->queryItems(), (Items{{"place", text}, {"event", text}, {"key", text}}))
            << *url;
    }
    EXPECT_EQ(widgetLink("note", "a+b c"),
              std::string(config::urlScheme) + "://widget/note?key=a%2Bb%20c");
}

} // namespace
} // namespace larkspin
