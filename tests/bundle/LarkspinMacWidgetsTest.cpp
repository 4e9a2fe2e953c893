#include "bundle/LarkspinMacWidgets.h"
#include "bundle/WidgetContent.h"
#include "model/Configuration.h"
#include "platform/foundation/files/GroupContainers.h"
#include "platform/foundation/time/Clock.h"
#include "platform/host/HostedEntry.h"

#include "views/SnapshotFixture.h"
#include "views/TreeQuery.h"

#include <gtest/gtest.h>

namespace larkspin {
namespace {

using namespace larkspin::testing;
namespace ui = platform::ui;
using platform::WidgetFamily;

class BundleTest : public ::testing::Test {
protected:
    platform::FixedGroupContainer noFolder{std::nullopt};
    platform::FixedClock clock{platform::Instant::fromMilliseconds(tenOClock)};
    WidgetStore store{noFolder, clock};
};

TEST_F(BundleTest, OffersQuickActionsTodayAndComingUpInThatOrder) {
    std::vector<platform::WidgetConfiguration> widgets =
        LarkspinMacWidgets{store, platform::Locality::make("UTC", "en_US")}.body();
    ASSERT_EQ(widgets.size(), 3u);

    const std::string prefix(config::bundlePrefix);
    EXPECT_EQ(widgets[0].kind, prefix + ".widget.actions");
    EXPECT_EQ(widgets[0].displayName, "Quick Actions");
    EXPECT_EQ(widgets[0].descriptionText, "New Meeting, New Note and Ramble in one tap.");
    EXPECT_EQ(widgets[0].families,
              (std::vector{WidgetFamily::systemSmall, WidgetFamily::systemMedium}));
    EXPECT_EQ(widgets[0].intentType, std::nullopt);

    EXPECT_EQ(widgets[1].kind, prefix + ".widget.today");
    EXPECT_EQ(widgets[1].kind, config::todayKind()); // the kind the tick intent reloads
    EXPECT_EQ(widgets[1].displayName, "Reminders");
    EXPECT_EQ(widgets[1].descriptionText, "Today, or one of your lists. Tick them here.");
    EXPECT_EQ(widgets[1].intentType, "RemindersWidgetIntent");

    EXPECT_EQ(widgets[2].kind, prefix + ".widget.comingUp");
    EXPECT_EQ(widgets[2].displayName, "Coming up");
    EXPECT_EQ(widgets[2].descriptionText, "Your next meetings, with Take Notes.");
    EXPECT_EQ(widgets[2].intentType, std::nullopt);

    const std::vector all{WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                          WidgetFamily::systemLarge};
    EXPECT_EQ(widgets[1].families, all);
    EXPECT_EQ(widgets[2].families, all);
}

TEST_F(BundleTest, NamesAndDescriptionsGoThroughTheStringTable) {
    std::vector<platform::WidgetConfiguration> widgets =
        LarkspinMacWidgets{store, platform::Locality::make("UTC", "de_DE")}.body();
    EXPECT_EQ(widgets[0].displayName, "Schnellaktionen");
    EXPECT_EQ(widgets[1].displayName, "Erinnerungen");
    EXPECT_EQ(widgets[1].descriptionText, "Heute oder eine deiner Listen. Hier abhaken.");
    EXPECT_EQ(widgets[2].displayName, "Demnächst");
}

TEST_F(BundleTest, TodayOpensTheRemindersOfTheShownListOrOfToday) {
    SnapshotBuilder s;
    s.reminder("a", "Pay rent", -hour);
    s.place("list:home", "Home", {"a"}, 1);
    SnapshotRef snapshot = s.build();
    const ui::Environment small{WidgetFamily::systemSmall, ui::ColorScheme::light};

    const std::pair<std::string, std::string> cases[] = {
        {"today", "larkspin://widget/reminders?key=k"},
        {"list:home", "larkspin://widget/reminders?place=list:home&key=k"},
        // A list that left the snapshot: no shown place, so no place in the link.
        {"list:gone", "larkspin://widget/reminders?key=k"},
    };
    for (const auto& [place, url] : cases) {
        SCOPED_TRACE(place);
        ui::View tree = todayContent(entryOf(snapshot, place), small);
        const ui::Node& root = *tree.node();
        EXPECT_EQ(root.component, "TodayView");
        // The container background comes before the tap target.
        ASSERT_GE(root.modifiers.size(), 2u);
        const auto* background = std::get_if<ui::ContainerBackground>(&root.modifiers.rbegin()[1]);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->style, ui::ShapeStyle::background());
        const auto* tap = std::get_if<ui::WidgetURL>(&root.modifiers.back());
        ASSERT_NE(tap, nullptr);
        EXPECT_EQ(tap->url, url);
    }
}

TEST_F(BundleTest, ComingUpAndQuickActionsSitInTheContainerBackground) {
    LarkspinEntry entry = entryOf(nullptr);
    const ui::Environment medium{WidgetFamily::systemMedium, ui::ColorScheme::dark};

    ui::View comingUp = widgetContent(config::comingUpKind(), entry, medium);
    EXPECT_EQ(comingUp.node()->component, "ComingUpView");
    EXPECT_TRUE(std::holds_alternative<ui::ContainerBackground>(comingUp.node()->modifiers.back()));
    // Its own tap target stays: the meetings link, set inside the view.
    EXPECT_EQ(comingUp.node()->modifier<ui::WidgetURL>()->url, "larkspin://widget/meetings?key=k");

    ui::View actions = widgetContent(config::actionsKind(), entry, medium);
    EXPECT_EQ(actions.node()->component, "QuickActionsView");
    EXPECT_TRUE(std::holds_alternative<ui::ContainerBackground>(actions.node()->modifiers.back()));
    EXPECT_EQ(actions.node()->modifier<ui::WidgetURL>(), nullptr);

    EXPECT_TRUE(widgetContent("com.example.widget.other", entry, medium).isEmpty());
}

TEST_F(BundleTest, ConfigurationsBuildTheSameContentAsTheDirectCall) {
    std::vector<platform::WidgetConfiguration> widgets =
        LarkspinMacWidgets{store, platform::Locality::make("UTC", "en_US")}.body();
    SnapshotBuilder s;
    s.reminder("a", "Pay rent", -hour);
    s.meeting("e", "Stand-up", hour);
    LarkspinEntry entry = entryOf(s.build());
    platform::HostedEntry hosted = platform::HostedEntry::of(entry);
    for (const auto& widget : widgets)
        for (WidgetFamily family : widget.families) {
            SCOPED_TRACE(widget.kind + " " + ui::name(family));
            const ui::Environment environment{family, ui::ColorScheme::light};
            EXPECT_EQ(ui::treeJson(*widget.content(hosted, environment).node()),
                      ui::treeJson(*widgetContent(widget.kind, entry, environment).node()));
        }
}

TEST_F(BundleTest, TodayProviderTakesTheConfiguredList) {
    std::vector<platform::WidgetConfiguration> widgets =
        LarkspinMacWidgets{store, platform::Locality::make("UTC", "en_US")}.body();
    const platform::WidgetConfiguration& today = widgets[1];
    platform::TimelineProviderContext context;

    auto placeOf = [&](const platform::StoredParameters& stored) {
        std::optional<platform::HostedTimeline> timeline = today.timeline(stored, context);
        EXPECT_TRUE(timeline && !timeline->entries.empty());
        return timeline->entries.front().as<LarkspinEntry>()->place;
    };
    EXPECT_EQ(placeOf({}), "today");
    EXPECT_EQ(placeOf({{"place", "list:home"}}), "list:home");
}

} // namespace
} // namespace larkspin
