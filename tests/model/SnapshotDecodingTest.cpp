/*
 * Checks decodeSnapshot and diagnoseSnapshot on snapshot text built from one full sample: every
 * member read back, texts that outlive the input, repeated colour lists shared, absent versus
 * empty lists, and a table of reading rules each giving the JSON Pointer path of its fault. Most
 * cases take the full sample and swap one piece of its text with replaced, so a case fails exactly
 * where that piece sits. decodeSnapshot gives an empty result on any fault, while diagnoseSnapshot
 * also gives a fault with a path, what was expected and what was found, and the table checks that
 * both agree.
 */
#include "model/Decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace larkspin {
namespace {

// A well-formed snapshot with one of everything; cases below change one thing in it.
const std::string reminder =
    R"({"id":"r1","title":"Call Anna","due":1765530000000,"timed":true,"list":"Work",)"
    R"("color":["#007aff","#0a84ff"],"flagged":false,"marks":"!!","repeat":"Weekly"})";
// count here equals the number of ids, though the reading rules show that a mismatch still
// decodes.
const std::string place =
    R"({"id":"p1","name":"Work","color":["#ff0000"],"ids":["r1","r2"],"count":2})";
// start is written with an exponent, which a double member accepts.
const std::string meeting =
    R"({"event":"e1","title":"Standup","start":1.5e12,"end":1500000900000})";

// rest is pasted just before the closing brace, so it must begin with a comma; at carries a half
// millisecond to show that fractions survive.
std::string snapshotWith(const std::string& reminders, const std::string& rest = "") {
    return R"({"v":1,"at":1765529000000.5,"reminders":[)" + reminders +
           R"(],"words":{"today":"Heute"})" + rest + "}";
}
// The full sample holds one of each optional list, with the same reminder again under more.
const std::string full = snapshotWith(reminder, R"(,"places":[)" + place + R"(],"more":[)" +
                                                    reminder + R"(],"meetings":[)" + meeting + "]");

// Changes only the first match; if the text is not found it records a test failure and returns the
// text unchanged, so the case runs on the unaltered sample.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SnapshotDecoding, ReadsEveryMember) {
    SnapshotRef s = decodeSnapshot(full);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->v, 1);
    // Exact equality holds because a double of this size keeps the .5 without rounding.
    EXPECT_EQ(s->at, 1765529000000.5);
    ASSERT_EQ(s->reminders.size(), 1u);
    const WidgetReminder& r = s->reminders[0];
    EXPECT_EQ(r.id, "r1");
    EXPECT_EQ(r.title, "Call Anna");
    EXPECT_EQ(r.due, 1765530000000.0);
    EXPECT_TRUE(r.timed);
    EXPECT_EQ(r.list, "Work");
    ASSERT_EQ(r.color.size(), 2u);
    EXPECT_EQ(r.color[0], "#007aff");
    EXPECT_EQ(r.color[1], "#0a84ff");
    EXPECT_FALSE(r.flagged);
    EXPECT_EQ(r.marks, Text("!!"));
    EXPECT_EQ(r.repeat, Text("Weekly"));
    // places, more and meetings are optional lists, so each is checked present before its elements
    // are read.
    ASSERT_TRUE(s->places && s->places->size() == 1);
    const WidgetPlace& p = s->places->front();
    EXPECT_EQ(p.id, "p1");
    EXPECT_EQ(p.name, "Work");
    EXPECT_EQ(p.color.size(), 1u);
    ASSERT_EQ(p.ids.size(), 2u);
    EXPECT_EQ(p.ids[1], "r2");
    EXPECT_EQ(p.count, 2);
    ASSERT_TRUE(s->more && s->more->size() == 1);
    ASSERT_TRUE(s->meetings && s->meetings->size() == 1);
    const WidgetMeeting& m = s->meetings->front();
    EXPECT_EQ(m.event, "e1");
    EXPECT_EQ(m.title, "Standup");
    EXPECT_EQ(m.start, 1.5e12);
    EXPECT_EQ(m.end, 1500000900000.0);
    EXPECT_EQ(s->word("today"), Text("Heute"));
}

TEST(SnapshotDecoding, TextsOutliveTheInputAndKeepEscapes) {
    std::string json = snapshotWith(replaced(reminder, R"("Call Anna")", R"("Caf\u00e9 \"A\"\n")"));
    SnapshotRef s = decodeSnapshot(json);
    // Filling the input with x after decoding shows that the decoded title no longer depends on
    // that string.
    json.assign(json.size(), 'x');
    ASSERT_TRUE(s);
    EXPECT_EQ(s->reminders[0].title, "Caf\xc3\xa9 \"A\"\n");

    // Bytes handed over: plain texts stay where they are in them, escaped ones are copied. Texts
    // longer than 16 bytes put the closing quote or the escape past the first block scanned.
    std::string plain(40, 'p');
    std::string late = replaced(replaced(reminder, R"("Work")", R"("0123456789abcdefghij\tk")"),
                                R"("Call Anna")", "\"" + plain + "\"");
    SnapshotRef moved = decodeSnapshot(platform::Bytes(snapshotWith(late)));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->reminders[0].title, plain);
    EXPECT_EQ(moved->reminders[0].list, "0123456789abcdefghij\tk");
    // Members read after the long texts, the second colour and the word, check that reading
    // resumes at the right byte.
    EXPECT_EQ(moved->reminders[0].color[1], "#0a84ff");
    EXPECT_EQ(moved->word("today"), Text("Heute"));
}

TEST(SnapshotDecoding, EqualListsOfTextsAreKeptOnce) {
    // Each list differs from the first in one way: a byte past the first eight, a last byte, the
    // number of texts, an empty text, an escape that decodes to the same text.
    const std::vector<std::vector<std::string>> lists{{"#0a84ff", "0123456789abcdef"},
                                                      {"#0a84ff", "0123456789abcdeg"},
                                                      {"#0a84fe", "0123456789abcdef"},
                                                      {"#0a84ff"},
                                                      {"#0a84ff", ""},
                                                      {"#0a84ff", "0123456789abcdef"}};
    // Builds one reminder per list by swapping the sample's colour array, so list i lands at index
    // i + 1, after the plain sample at 0.
    std::string reminders;
    for (const auto& list : lists) {
        std::string color;
        for (const std::string& text : list)
            color += (color.empty() ? "\"" : ",\"") + text + "\"";
        reminders += (reminders.empty() ? "" : ",") +
                     replaced(reminder, R"(["#007aff","#0a84ff"])", "[" + color + "]");
    }
    // A last reminder, at index 7, spells the sample's first colour with an escape.
    reminders +=
        "," + replaced(reminder, R"(["#007aff","#0a84ff"])", R"(["\u0023007aff","#0a84ff"])");
    SnapshotRef s = decodeSnapshot(snapshotWith(reminder + "," + reminders));
    ASSERT_TRUE(s);
    // The plain sample, six lists and the escaped one make 8 reminders.
    ASSERT_EQ(s->reminders.size(), lists.size() + 2);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // color reads as a span, so data() shows whether two reminders share storage.
        std::span<const Text> color = s->reminders[i + 1].color;
        ASSERT_EQ(color.size(), lists[i].size()) << i;
        for (std::size_t j = 0; j < color.size(); ++j)
            EXPECT_EQ(color[j], lists[i][j]) << i;
    }
    // The repeated lists share one copy; the escaped one is equal to the first, so it too.
    EXPECT_EQ(s->reminders[6].color.data(), s->reminders[1].color.data());
    EXPECT_EQ(s->reminders[7].color.data(), s->reminders[0].color.data());
    // Index 2 holds lists[1], whose second text differs from lists[0] only in its final byte, so
    // an equal prefix must not make it shared.
    EXPECT_NE(s->reminders[2].color.data(), s->reminders[1].color.data());
}

TEST(SnapshotDecoding, AbsentAndEmptyListsStayDistinct) {
    // Leaving a list out and writing null for it both read as absent, while [] reads as present
    // and empty.
    SnapshotRef missing = decodeSnapshot(snapshotWith(""));
    SnapshotRef null =
        decodeSnapshot(snapshotWith("", R"(,"meetings":null,"places":null,"more":null)"));
    SnapshotRef empty = decodeSnapshot(snapshotWith("", R"(,"meetings":[],"places":[],"more":[])"));
    ASSERT_TRUE(missing && null && empty);
    EXPECT_FALSE(missing->meetings || missing->places || missing->more);
    EXPECT_FALSE(null->meetings || null->places || null->more);
    ASSERT_TRUE(empty->meetings && empty->places && empty->more);
    EXPECT_TRUE(empty->meetings->empty() && empty->places->empty() && empty->more->empty());
    // The smallest snapshot: no reminders, no optional lists, and at zero.
    EXPECT_TRUE(decodeSnapshot(R"({"v":1,"at":0,"reminders":[],"words":{}})"));
}

TEST(SnapshotDecoding, OptionalMembersReadNullAsAbsent) {
    // null on due, marks and repeat reads as absent, unlike null on a required member, which
    // fails.
    SnapshotRef s = decodeSnapshot(snapshotWith(
        R"({"id":"a","title":"t","due":null,"timed":false,"list":"l","color":[],"flagged":true,"marks":null,"repeat":null})"));
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->reminders[0].due);
    EXPECT_FALSE(s->reminders[0].marks);
    EXPECT_FALSE(s->reminders[0].repeat);
    EXPECT_TRUE(s->reminders[0].color.empty());
}

TEST(SnapshotDecoding, AnyWholeVersionDecodes) {
    // v need only be whole and fit 64 bits; both signed limits pass, and stoll gives the value to
    // compare against.
    for (const char* v : {"2", "0", "-9223372036854775808", "9223372036854775807"}) {
        SnapshotRef s = decodeSnapshot(replaced(full, R"("v":1)", std::string(R"("v":)") + v));
        ASSERT_TRUE(s) << v;
        EXPECT_EQ(s->v, std::stoll(v));
    }
}

// One reading rule: a name for messages, the snapshot text and the expected fault path, where an
// empty path names the top level.
struct Case {
    const char* name;
    std::string json;
    std::string path; // where the fault is; "-" when the file decodes
};

// Reading rules: every required key missing or null, every wrong kind, numbers that are not whole
// where a whole one is asked for, one bad element anywhere.
TEST(SnapshotDecoding, ReadingRules) {
    // The passing cases mark the limits of the rules: at may use an exponent, due may be null,
    // count need not match ids, keys match after their escapes are decoded, and a repeated key
    // keeps its last value. "reminders null" moves the array under an unknown key x so the rest
    // stays valid JSON, and "repeated key, each is read" fails because the first v is a string
    // even though the last is fine.
    const std::vector<Case> cases = {
        {"no words", replaced(full, R"(,"words":{"today":"Heute"})", ""), "/words"},
        {"words null", replaced(full, R"({"today":"Heute"})", "null"), "/words"},
        {"word not a string", replaced(full, R"("Heute")", "1"), "/words/today"},
        {"no v", replaced(full, R"("v":1,)", ""), "/v"},
        {"v null", replaced(full, R"("v":1)", R"("v":null)"), "/v"},
        {"v with a fraction", replaced(full, R"("v":1)", R"("v":1.5)"), "/v"},
        {"v as a string", replaced(full, R"("v":1)", R"("v":"1")"), "/v"},
        {"v beyond 64 bits", replaced(full, R"("v":1)", R"("v":9223372036854775808)"), "/v"},
        {"v far beyond", replaced(full, R"("v":1)", R"("v":1e300)"), "/v"},
        {"at as a string", replaced(full, R"("at":1765529000000.5)", R"("at":"now")"), "/at"},
        {"at null", replaced(full, R"("at":1765529000000.5)", R"("at":null)"), "/at"},
        {"at beyond a double", replaced(full, R"("at":1765529000000.5)", R"("at":1e400)"), "/at"},
        {"at with an exponent", replaced(full, R"("at":1765529000000.5)", R"("at":17655E8)"), "-"},
        {"reminders null", replaced(full, R"("reminders":[)", R"("reminders":null,"x":[)"),
         "/reminders"},
        {"reminders an object",
         replaced(full, R"("reminders":[)" + reminder + "]", R"("reminders":{})"), "/reminders"},
        {"timed 1", replaced(full, R"("timed":true)", R"("timed":1)"), "/reminders/0/timed"},
        {"timed as a string", replaced(full, R"("timed":true)", R"("timed":"true")"),
         "/reminders/0/timed"},
        {"flagged null", replaced(full, R"("flagged":false)", R"("flagged":null)"),
         "/reminders/0/flagged"},
        {"due as a string", replaced(full, R"("due":1765530000000)", R"("due":"soon")"),
         "/reminders/0/due"},
        {"due null", replaced(full, R"("due":1765530000000)", R"("due":null)"), "-"},
        {"no id", replaced(full, R"("id":"r1",)", ""), "/reminders/0/id"},
        {"title a number", replaced(full, R"("Call Anna")", "7"), "/reminders/0/title"},
        {"no list", replaced(full, R"("list":"Work",)", ""), "/reminders/0/list"},
        {"color a string", replaced(full, R"(["#007aff","#0a84ff"])", R"("#007aff")"),
         "/reminders/0/color"},
        {"color element a number", replaced(full, R"("#0a84ff")", "255"), "/reminders/0/color/1"},
        {"marks a number", replaced(full, R"("!!")", "2"), "/reminders/0/marks"},
        {"repeat an array", replaced(full, R"("Weekly")", "[]"), "/reminders/0/repeat"},
        {"more lacks flagged",
         replaced(full, R"(],"meetings")",
                  R"(,{"id":"x","title":"t","timed":true,"list":"l","color":[]}],"meetings")"),
         "/more/1/flagged"},
        {"count with a fraction", replaced(full, R"("count":2)", R"("count":2.5)"),
         "/places/0/count"},
        {"count as a string", replaced(full, R"("count":2)", R"("count":"2")"), "/places/0/count"},
        {"count unlike ids", replaced(full, R"("count":2)", R"("count":7)"), "-"},
        {"place without ids", replaced(full, R"("ids":["r1","r2"],)", ""), "/places/0/ids"},
        {"place id null", replaced(full, R"("id":"p1")", R"("id":null)"), "/places/0/id"},
        {"places an element null", replaced(full, R"("places":[)", R"("places":[null,)"),
         "/places/0"},
        {"meeting without end", replaced(full, R"(,"end":1500000900000)", ""), "/meetings/0/end"},
        {"meeting start a string", replaced(full, R"("start":1.5e12)", R"("start":"9:00")"),
         "/meetings/0/start"},
        {"top level an array", "[" + full + "]", ""},
        {"top level a number", "1", ""},
        {"empty file", "", ""},
        {"more after the object", full + " {}", ""},
        {"escaped key", replaced(full, R"("v":1)", R"("\u0076":1)"), "-"},
        {"repeated key, each is read", replaced(full, R"("v":1)", R"("v":"x","v":1)"), "/v"},
        {"repeated key, last counts", replaced(full, R"("v":1)", R"("v":2,"v":1)"), "-"},
    };
    // Both entry points run on each case, so they must agree on success; only failures have a path
    // to compare.
    for (const Case& c : cases) {
        auto decoded = diagnoseSnapshot(platform::Bytes(c.json));
        if (c.path == "-") {
            EXPECT_TRUE(decoded.value) << c.name << ": " << decoded.fault.text();
            EXPECT_TRUE(decodeSnapshot(c.json)) << c.name;
        } else {
            EXPECT_FALSE(decoded.value) << c.name;
            EXPECT_FALSE(decodeSnapshot(c.json)) << c.name;
            EXPECT_EQ(decoded.fault.path, c.path) << c.name << ": " << decoded.fault.text();
        }
    }
}

TEST(SnapshotDecoding, FaultSaysWhatWasExpectedAndFound) {
    auto timed =
        diagnoseSnapshot(platform::Bytes(replaced(full, R"("timed":true)", R"("timed":1)")));
    // Each fault text is the path, a colon, then what was expected and what was found.
    EXPECT_EQ(timed.fault.text(), "/reminders/0/timed: expected true or false, found 1");
    auto v = diagnoseSnapshot(platform::Bytes(replaced(full, R"("v":1)", R"("v":1.5)")));
    EXPECT_EQ(v.fault.text(), "/v: expected a whole number fitting 64 bits, found 1.5");
    auto words =
        diagnoseSnapshot(platform::Bytes(replaced(full, R"(,"words":{"today":"Heute"})", "")));
    // A missing member is reported as found nothing, while a null one, as with flagged, is found
    // null.
    EXPECT_EQ(words.fault.text(), "/words: expected an object, found nothing");
    auto flagged = diagnoseSnapshot(
        platform::Bytes(replaced(full, R"("flagged":false)", R"("flagged":null)")));
    EXPECT_EQ(flagged.fault.text(), "/reminders/0/flagged: expected true or false, found null");
    auto root = diagnoseSnapshot(platform::Bytes("[]"));
    EXPECT_EQ(root.fault.text(), "the top level: expected an object, found an array");
    // Keys are written as JSON Pointer segments: "~" as ~0, "/" as ~1.
    auto odd = diagnoseSnapshot(platform::Bytes(snapshotWith("", R"(,"a/b~c":[true,tru])")));
    EXPECT_EQ(odd.fault.path, "/a~1b~0c/1");
    // Malformed JSON names the byte where reading stopped.
    auto broken = diagnoseSnapshot(platform::Bytes(R"({"v":1 "at":2})"));
    // The fault here is the missing comma between members, so the expectation is valid JSON rather
    // than a member's kind.
    EXPECT_EQ(broken.fault.expected, "valid JSON");
    EXPECT_NE(broken.fault.found.find("near byte"), std::string::npos) << broken.fault.found;
}

TEST(SnapshotDecoding, UnknownKeysAreIgnoredAtEveryLevel) {
    std::string extra = R"({"x":[1,{"y":null}],"z":-0.5e-3})";
    // 1e400 and a 30-digit integer are accepted under unknown keys, though the same 1e400 for at
    // is refused, so range checks apply only to members that are read.
    std::string json = snapshotWith(
        replaced(reminder, R"("id":)", R"("new":)" + extra + R"(,"id":)"),
        R"(,"meetings":[)" + replaced(meeting, "{", R"({"q":true,)") + R"(],"places":[)" +
            replaced(place, "{", R"({"q":"w",)") + R"(],"extra":)" + extra +
            R"(,"huge":1e400,"big":-123456789012345678901234567890)");
    SnapshotRef s = decodeSnapshot(json);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->reminders[0].id, "r1");
}

} // namespace
} // namespace larkspin
