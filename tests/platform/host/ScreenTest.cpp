// The screen routes a tap through the layouter to the host: one call from a point on a placed
// widget's entry to what the host did with it.
#include "platform/host/Screen.h"
#include "platform/ui/tree/View.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::HostedEntry;
using platform::Screen;
using platform::TapOutcome;
using platform::TapTarget;
using platform::WidgetFamily;
using platform::WidgetHost;
using platform::ui::Point;
using platform::ui::Size;

using larkspin::testing::ManualClock;

struct Note {
    platform::Instant date;
    std::string text;
};

struct NoteProvider {
    using Entry = Note;
    const platform::Clock* clock;
    Note placeholder(const platform::TimelineProviderContext&) const { return {clock->now(), "-"}; }
    void getSnapshot(const platform::TimelineProviderContext&,
                     const std::function<void(Note)>& completion) const {
        completion({clock->now(), "now"});
    }
    void getTimeline(const platform::TimelineProviderContext&,
                     const std::function<void(platform::Timeline<Note>)>& completion) const {
        completion({{{clock->now(), "now"}}});
    }
};

// Every family 100 by 50 points; the left half is a link, the right half a button. It notes what
// it was asked to lay out.
struct HalvesLayouter final : platform::WidgetLayouter {
    mutable std::vector<platform::EnvironmentValues> asked;

    Size sizeOf(WidgetFamily) const override { return {100, 50}; }
    TapTarget targetAt(const platform::ui::NodePtr& content,
                       const platform::EnvironmentValues& environment, Point point) const override {
        EXPECT_TRUE(content);
        asked.push_back(environment);
        if (point.x < 50) return TapTarget::link("app://left");
        return TapTarget::button(platform::StoredIntent{"RightIntent", {}});
    }
};

class ScreenTest : public ::testing::Test {
protected:
    ManualClock clock{1000};
    HalvesLayouter layouter;
    WidgetHost host{clock, std::vector<platform::WidgetConfiguration>{platform::StaticConfiguration(
                               "notes", NoteProvider{&clock},
                               [](const Note& note) { return platform::ui::Text(note.text); })}};
    Screen screen{host, layouter};
    std::vector<std::string> opened;

    void SetUp() override {
        host.setUrlOpener([this](const std::string& url) { opened.push_back(url); });
        host.setLayoutDirection(platform::LayoutDirection::rightToLeft);
    }
    platform::PlacedWidget placed(WidgetFamily family) {
        return *host.widget(*host.place("notes", family));
    }
};

TEST_F(ScreenTest, HandsWhatTheTapHitToTheHost) {
    platform::PlacedWidget widget = placed(WidgetFamily::systemMedium);
    HostedEntry entry = *host.entry(widget.id);

    Screen::Tap link = screen.tap(widget, entry, {10, 10});
    EXPECT_EQ(link.result, Screen::Tap::Result::routed);
    EXPECT_EQ(link.target.url, "app://left");
    EXPECT_EQ(link.outcome, TapOutcome::openedURL);
    EXPECT_EQ(opened, std::vector<std::string>{"app://left"});

    Screen::Tap button = screen.tap(widget, entry, {90, 40});
    ASSERT_TRUE(button.target.intent);
    EXPECT_EQ(button.target.intent->type, "RightIntent");
    EXPECT_EQ(button.outcome, TapOutcome::unknownIntent) << "no such intent is registered";

    // Laid out as the widget sits on the screen: its family and the host's direction, in the
    // light scheme whatever the page shows, as taps do not depend on colours.
    ASSERT_EQ(layouter.asked.size(), 2u);
    EXPECT_EQ(layouter.asked[0].widgetFamily, WidgetFamily::systemMedium);
    EXPECT_EQ(layouter.asked[0].colorScheme, platform::ColorScheme::light);
    EXPECT_EQ(layouter.asked[0].layoutDirection, platform::LayoutDirection::rightToLeft);
}

TEST_F(ScreenTest, APointOffTheWidgetReachesNeitherTheLayouterNorTheHost) {
    platform::PlacedWidget widget = placed(WidgetFamily::systemSmall);
    HostedEntry entry = *host.entry(widget.id);
    const Point outside[] = {{-0.5, 10}, {10, -1}, {100.5, 10}, {10, 50.5}, {NAN, 10}, {10, NAN}};
    for (Point point : outside)
        EXPECT_EQ(screen.tap(widget, entry, point).result, Screen::Tap::Result::outside)
            << point.x << ", " << point.y;
    EXPECT_TRUE(layouter.asked.empty());
    EXPECT_TRUE(opened.empty());
    // The edges are the widget's own.
    EXPECT_EQ(screen.tap(widget, entry, {0, 0}).result, Screen::Tap::Result::routed);
    EXPECT_EQ(screen.tap(widget, entry, {100, 50}).result, Screen::Tap::Result::routed);
}

TEST_F(ScreenTest, AnEntryWithNoContentTakesNoTap) {
    platform::PlacedWidget widget = placed(WidgetFamily::systemSmall);
    struct Other {
        platform::Instant date;
    };
    Screen::Tap tap = screen.tap(widget, HostedEntry::of(Other{clock.now()}), {10, 10});
    EXPECT_EQ(tap.result, Screen::Tap::Result::nothingDrawn);
    EXPECT_EQ(tap.outcome, TapOutcome::nothing);
    EXPECT_TRUE(layouter.asked.empty());
    EXPECT_TRUE(opened.empty());
}

} // namespace
