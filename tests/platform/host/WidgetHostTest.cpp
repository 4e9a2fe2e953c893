#include "platform/host/WidgetHost.h"
#include "platform/ui/tree/View.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::HostedEntry;
using platform::HostEvent;
using platform::HostRequest;
using platform::Instant;
using platform::StoredParameters;
using platform::TimelineProviderContext;
using platform::WidgetFamily;
using platform::WidgetHost;

using larkspin::testing::ManualClock;

// An entry of a made-up widget system: the host knows only its date.
struct Card {
    Instant date;
    std::string text;
};

// A provider answering with entries at the given offsets from now, each labelled with what it
// was asked with; it counts its requests.
struct Script {
    std::vector<double> offsets{0, 10, 20};
    std::atomic<int> timelines{0};
    std::atomic<int> snapshots{0};
    std::vector<TimelineProviderContext> contexts;
};

struct CardProvider {
    using Entry = Card;
    std::shared_ptr<Script> script;
    const platform::Clock* clock;

    Card placeholder(const TimelineProviderContext&) const { return {clock->now(), "placeholder"}; }
    void getSnapshot(const TimelineProviderContext& context,
                     const std::function<void(Card)>& completion) const {
        ++script->snapshots;
        script->contexts.push_back(context);
        completion({clock->now(), context.isPreview ? "preview" : "snapshot"});
    }
    void getTimeline(const TimelineProviderContext& /*context*/,
                     const std::function<void(platform::Timeline<Card>)>& completion) const {
        int round = ++script->timelines;
        platform::Timeline<Card> timeline;
        for (double offset : script->offsets)
            timeline.entries.push_back(
                {clock->now().adding(offset),
                 "r" + std::to_string(round) + "+" + std::to_string(int(offset))});
        completion(timeline);
    }
};

// A configuration intent with one parameter, and a provider that shows it.
struct ShelfIntent {
    static constexpr std::string_view typeName = "ShelfIntent";
    static constexpr std::string_view title = "Shelf";
    static constexpr bool isDiscoverable = true;
    static std::vector<platform::ParameterDeclaration> parameters() { return {{"shelf", "Shelf"}}; }
    std::string shelf = "none";
    StoredParameters parameterValues() const { return {{"shelf", shelf}}; }
    static ShelfIntent fromParameters(const StoredParameters& values) {
        ShelfIntent intent;
        if (auto found = values.find("shelf"); found != values.end()) intent.shelf = found->second;
        return intent;
    }
};

struct ShelfProvider {
    using Entry = Card;
    using Intent = ShelfIntent;
    const platform::Clock* clock;
    Card placeholder(const TimelineProviderContext&) const { return {clock->now(), "placeholder"}; }
    Card snapshot(const ShelfIntent& intent, const TimelineProviderContext&) const {
        return {clock->now(), "snapshot " + intent.shelf};
    }
    platform::Timeline<Card> timeline(const ShelfIntent& intent,
                                      const TimelineProviderContext&) const {
        return {{{clock->now(), intent.shelf}}, platform::TimelineReloadPolicy::atEnd};
    }
};

platform::ui::View cardView(const Card& card, const platform::EnvironmentValues& environment) {
    return platform::ui::Text(card.text + " " + platform::ui::name(environment.widgetFamily) + " " +
                              platform::ui::name(environment.colorScheme) + " " +
                              platform::ui::name(environment.layoutDirection));
}

std::string shownText(WidgetHost& host, platform::WidgetId id) {
    auto entry = host.entry(id);
    return entry ? entry->as<Card>()->text : "(none)";
}

class WidgetHostTest : public ::testing::Test {
protected:
    ManualClock clock{1000};
    std::shared_ptr<Script> notes = std::make_shared<Script>();
    std::shared_ptr<Script> clocks = std::make_shared<Script>();

    std::vector<platform::WidgetConfiguration> bundle() {
        std::vector<platform::WidgetConfiguration> widgets;
        widgets.push_back(
            platform::StaticConfiguration("notes", CardProvider{notes, &clock}, cardView)
                .configurationDisplayName("Notes")
                .description("Your notes.")
                .supportedFamilies({WidgetFamily::systemSmall, WidgetFamily::systemMedium}));
        widgets.push_back(platform::AppIntentConfiguration("shelf", ShelfProvider{&clock}, cardView)
                              .configurationDisplayName("Shelf"));
        widgets.push_back(platform::StaticConfiguration(
            "clocks", CardProvider{clocks, &clock},
            [](const Card& card) { return platform::ui::Text(card.text); }));
        return widgets;
    }
};

TEST_F(WidgetHostTest, OffersTheBundleInOrderAndRefusesUnsupportedFamilies) {
    WidgetHost host(clock, bundle());
    ASSERT_EQ(host.gallery().size(), 3u);
    EXPECT_EQ(host.gallery()[0].kind, "notes");
    EXPECT_EQ(host.gallery()[0].displayName, "Notes");
    EXPECT_EQ(host.gallery()[0].descriptionText, "Your notes.");
    EXPECT_FALSE(host.gallery()[0].intentType.has_value());
    EXPECT_EQ(host.gallery()[1].intentType, "ShelfIntent");
    // Without a list of its own a configuration offers the three system families.
    EXPECT_EQ(host.gallery()[2].families.size(), 3u);

    EXPECT_FALSE(host.place("notes", WidgetFamily::systemLarge).has_value());
    EXPECT_FALSE(host.place("unknown", WidgetFamily::systemSmall).has_value());
    EXPECT_TRUE(host.widgets().empty());
    EXPECT_EQ(notes->timelines, 0);
    EXPECT_TRUE(host.place("notes", WidgetFamily::systemMedium).has_value());
    EXPECT_EQ(notes->timelines, 1);
}

TEST_F(WidgetHostTest, ShowsTheLastEntryWhoseDateHasComeAndAsksAgainAfterTheLastDate) {
    WidgetHost host(clock, bundle());
    const auto id = *host.place("notes", WidgetFamily::systemSmall);
    EXPECT_EQ(shownText(host, id), "r1+0");
    clock.set(1009.999);
    EXPECT_EQ(shownText(host, id), "r1+0");
    EXPECT_EQ(host.nextChange(), Instant{1010});
    clock.set(1010);
    EXPECT_EQ(shownText(host, id), "r1+10");
    // At the last date itself the timeline has not ended yet.
    clock.set(1020);
    EXPECT_EQ(shownText(host, id), "r1+20");
    EXPECT_EQ(notes->timelines, 1);
    ASSERT_TRUE(host.nextChange().has_value());
    EXPECT_GT(host.nextChange()->seconds, 1020);
    EXPECT_LT(host.nextChange()->seconds, 1020.001);
    // Once it has passed, the host asks for the next timeline (atEnd).
    clock.set(1020.5);
    EXPECT_EQ(shownText(host, id), "r2+0");
    EXPECT_EQ(notes->timelines, 2);
    EXPECT_EQ(host.timeline(id)->entries.front().date, Instant{1020.5});
}

TEST_F(WidgetHostTest, AsksAgainAtMostOncePerMomentWhenATimelineEndsAtOnce) {
    notes->offsets = {0};
    WidgetHost host(clock, bundle());
    const auto id = *host.place("notes", WidgetFamily::systemSmall);
    host.update();
    host.update();
    EXPECT_EQ(notes->timelines, 1);
    clock.set(1001);
    host.update();
    host.update();
    EXPECT_EQ(notes->timelines, 2);
    EXPECT_EQ(shownText(host, id), "r2+0");
}

TEST_F(WidgetHostTest, NothingIsShownBeforeTheFirstEntryDate) {
    notes->offsets = {5, 10};
    WidgetHost host(clock, bundle());
    const auto id = *host.place("notes", WidgetFamily::systemSmall);
    EXPECT_EQ(shownText(host, id), "(none)");
    EXPECT_TRUE(host.content(id).isEmpty());
    clock.set(1005);
    EXPECT_EQ(shownText(host, id), "r1+5");
}

TEST_F(WidgetHostTest, ReloadingOneKindReasksThatKindOnly) {
    WidgetHost host(clock, bundle());
    const auto first = *host.place("notes", WidgetFamily::systemSmall);
    const auto second = *host.place("notes", WidgetFamily::systemMedium);
    const auto other = *host.place("clocks", WidgetFamily::systemLarge);
    clock.set(1003);
    host.reloadTimelines("notes");
    EXPECT_EQ(notes->timelines, 4);
    EXPECT_EQ(clocks->timelines, 1);
    EXPECT_EQ(host.timeline(first)->entries.front().date, Instant{1003});
    EXPECT_EQ(host.timeline(second)->entries.front().date, Instant{1003});
    EXPECT_EQ(host.timeline(other)->entries.front().date, Instant{1000});

    host.reloadAllTimelines();
    EXPECT_EQ(notes->timelines, 6);
    EXPECT_EQ(clocks->timelines, 2);

    std::vector<std::string> log;
    for (const HostRequest& request : host.requests())
        log.push_back(std::string(platform::name(request.type)) + " " + request.kind);
    EXPECT_EQ(log, (std::vector<std::string>{"timeline notes", "timeline notes", "timeline clocks",
                                             "reload notes", "timeline notes", "timeline notes",
                                             "reloadAll ", "timeline notes", "timeline notes",
                                             "timeline clocks"}));
    EXPECT_EQ(host.requests(9).size(), 1u);
}

TEST_F(WidgetHostTest, HandsTheStoredConfigurationToTheProviderAsARebuiltIntent) {
    WidgetHost host(clock, bundle());
    const auto unset = *host.place("shelf", WidgetFamily::systemLarge);
    const auto set = *host.place("shelf", WidgetFamily::systemSmall, {{"shelf", "poems"}});
    EXPECT_EQ(shownText(host, unset), "none");
    EXPECT_EQ(shownText(host, set), "poems");
    EXPECT_EQ(host.widget(set)->configuration.at("shelf"), "poems");

    clock.set(1001);
    EXPECT_TRUE(host.configure(set, {{"shelf", "plays"}}));
    EXPECT_EQ(shownText(host, set), "plays");
    EXPECT_EQ(
        host.snapshot("shelf", WidgetFamily::systemSmall, {{"shelf", "x"}}, true)->as<Card>()->text,
        "snapshot x");
}

TEST_F(WidgetHostTest, GalleryRequestsCarryThePreviewFlagAndFamily) {
    WidgetHost host(clock, bundle());
    EXPECT_EQ(host.snapshot("notes", WidgetFamily::systemMedium, {}, true)->as<Card>()->text,
              "preview");
    EXPECT_EQ(host.snapshot("notes", WidgetFamily::systemSmall, {}, false)->as<Card>()->text,
              "snapshot");
    EXPECT_EQ(host.placeholder("notes", WidgetFamily::systemSmall)->as<Card>()->text,
              "placeholder");
    EXPECT_FALSE(host.placeholder("unknown", WidgetFamily::systemSmall).has_value());
    ASSERT_EQ(notes->contexts.size(), 2u);
    EXPECT_TRUE(notes->contexts[0].isPreview);
    EXPECT_EQ(notes->contexts[0].family, WidgetFamily::systemMedium);
    auto log = host.requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].type, HostRequest::Type::snapshot);
    EXPECT_TRUE(log[0].isPreview);
    EXPECT_EQ(log[2].type, HostRequest::Type::placeholder);
}

TEST_F(WidgetHostTest, BuildsContentForTheWidgetsFamilyAndScheme) {
    WidgetHost host(clock, bundle());
    const auto id = *host.place("notes", WidgetFamily::systemMedium);
    auto content = host.content(id, platform::ColorScheme::dark);
    ASSERT_FALSE(content.isEmpty());
    EXPECT_EQ(content.node()->as<platform::ui::TextValues>()->text, "r1+0 systemMedium dark ltr");
    // The layout direction is the host's, for every widget.
    host.setLayoutDirection(platform::LayoutDirection::rightToLeft);
    EXPECT_EQ(
        host.content(id, platform::ColorScheme::light).node()->as<platform::ui::TextValues>()->text,
        "r1+0 systemMedium light rtl");
    // The configuration builds content for entries of its provider's type only.
    EXPECT_FALSE(host.content("notes", HostedEntry::of(Card{clock.now(), "x"}), {}).isEmpty());
    struct Other {
        Instant date;
    };
    EXPECT_TRUE(host.content("notes", HostedEntry::of(Other{clock.now()}), {}).isEmpty());
}

TEST_F(WidgetHostTest, RoutesTapsToTheOpenerOrTheIntentRunner) {
    WidgetHost host(clock, bundle());
    std::vector<std::string> opened;
    host.setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    std::vector<std::string> performed;
    host.intents().add(platform::intentType<ShelfIntent>([&](const ShelfIntent& intent) {
        performed.push_back(intent.shelf);
        // An intent may ask the host to reload while it runs.
        host.reloadTimelines("notes");
        return platform::IntentResult::result();
    }));

    EXPECT_EQ(host.tap(platform::TapTarget::link("app://a")), platform::TapOutcome::openedURL);
    platform::ui::IntentReference button{"ShelfIntent", {{"shelf", "poems"}}};
    EXPECT_EQ(host.tap(platform::TapTarget::button(button)), platform::TapOutcome::ranIntent);
    EXPECT_EQ(host.tap(platform::TapTarget::button(platform::StoredIntent{"Nope", {}})),
              platform::TapOutcome::unknownIntent);
    EXPECT_EQ(host.tap({}), platform::TapOutcome::nothing);
    EXPECT_EQ(opened, std::vector<std::string>{"app://a"});
    EXPECT_EQ(performed, std::vector<std::string>{"poems"});
    EXPECT_EQ(host.requests().back().type, HostRequest::Type::reload);
}

TEST_F(WidgetHostTest, TellsListenersOfChangesWithoutHoldingItsLock) {
    WidgetHost host(clock, bundle());
    std::vector<std::string> heard;
    auto listener = host.addListener([&](const HostEvent& event) {
        if (event.type == HostEvent::Type::request) return;
        heard.push_back(std::string(platform::name(event.type)) + " " + event.kind);
        host.widgets(); // calling back into the host must not deadlock
    });
    const auto id = *host.place("notes", WidgetFamily::systemSmall);
    clock.set(1010);
    host.update();
    host.update();                  // nothing changed
    host.reloadTimelines("clocks"); // no clocks placed
    host.remove(id);
    EXPECT_EQ(heard, (std::vector<std::string>{"placed notes", "timeline notes", "entry notes",
                                               "removed notes"}));
    host.removeListener(listener);
    host.place("notes", WidgetFamily::systemSmall);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(WidgetHostTest, ServesSeveralThreadsAtOnce) {
    WidgetHost host(clock, bundle());
    std::atomic<int> events{0};
    host.addListener([&](const HostEvent&) { ++events; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                auto id = host.place(t % 2 ? "notes" : "clocks", WidgetFamily::systemSmall);
                host.entry(*id);
                host.content(*id);
                host.reloadTimelines("notes");
                if (i % 3 == 0) host.remove(*id);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_GT(events, 0);
    EXPECT_EQ(host.widgets().size(), 4u * 50u - 4u * 17u);
}

} // namespace
