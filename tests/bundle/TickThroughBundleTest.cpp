// The widgets as the host runs them: the real bundle, the tick button found in the Today view's
// tree and tapped, and the host's reload and tap routing.
#include "bundle/LarkspinMacWidgets.h"
#include "intents/RegisterIntents.h"
#include "model/Configuration.h"
#include "platform/host/WidgetHost.h"

#include "support/ManualClock.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace larkspin {
namespace {

using platform::WidgetFamily;

using testing::ManualClock;

// Every intent button of a tree, in drawing order, with the nodes behind and over views.
void collectButtons(const platform::ui::NodePtr& node,
                    std::vector<platform::ui::IntentReference>& buttons) {
    if (!node) return;
    for (const platform::ui::Modifier& modifier : node->modifiers) {
        if (auto* behind = std::get_if<platform::ui::Background>(&modifier))
            collectButtons(behind->view, buttons);
        if (auto* over = std::get_if<platform::ui::Overlay>(&modifier))
            collectButtons(over->view, buttons);
    }
    if (auto* button = node->as<platform::ui::ButtonValues>()) buttons.push_back(button->intent);
    for (const platform::ui::NodePtr& child : node->children)
        collectButtons(child, buttons);
}

std::vector<std::string> tickedIds(const platform::ui::View& content) {
    std::vector<platform::ui::IntentReference> buttons;
    collectButtons(content.node(), buttons);
    std::vector<std::string> ids;
    for (const auto& button : buttons)
        ids.push_back(button.type + ":" + button.parameter("id"));
    return ids;
}

class TickThroughBundleTest : public ::testing::Test {
protected:
    static constexpr double now = 1765533600; // 2025-12-12 10:00 UTC
    testing::TemporaryFolder temporary{"larkspin-bundle"};
    const std::filesystem::path& folder = temporary.path();
    std::unique_ptr<platform::FixedGroupContainer> containers;
    ManualClock clock{now};
    std::unique_ptr<WidgetStore> store;
    std::unique_ptr<platform::WidgetHost> host;

    void SetUp() override {
        const double hour = 3600 * 1000.0, ms = now * 1000;
        auto reminder = [](std::string id, double due) {
            return R"({"id":")" + id + R"(","title":"Do )" + id + R"(","due":)" +
                   std::to_string(due) +
                   R"(,"timed":true,"list":"Work","color":["#007aff"],"flagged":false})";
        };
        std::ofstream(folder / "widgets.json")
            << R"({"v":1,"at":0,"reminders":[)" << reminder("a", ms + hour) << R"(],"places":[)"
            << R"({"id":"w","name":"Work","color":["#007aff"],"ids":["b","c"],"count":2}],"more":[)"
            << reminder("b", ms + 2 * hour) << "," << reminder("c", ms + 3 * hour)
            << R"(],"meetings":[],"words":{}})";
        std::ofstream(folder / "key.txt") << "k";

        containers = std::make_unique<platform::FixedGroupContainer>(folder);
        store = std::make_unique<WidgetStore>(*containers, clock);
        const platform::Locality locality = platform::Locality::standard();
        host = std::make_unique<platform::WidgetHost>(clock, LarkspinMacWidgets{*store, locality});
        registerIntents(host->intents(), *store, *host, locality);
    }
    void TearDown() override { host.reset(); }
};

TEST_F(TickThroughBundleTest, TappingATickButtonOfTheTodayViewTicksAndReloadsTodayOnly) {
    const auto list =
        *host->place(config::todayKind(), WidgetFamily::systemMedium, {{"place", "w"}});
    const auto coming = *host->place(config::comingUpKind(), WidgetFamily::systemMedium);
    const auto actions = *host->place(config::actionsKind(), WidgetFamily::systemSmall);
    const auto buttons = tickedIds(host->content(list));
    ASSERT_EQ(buttons, (std::vector<std::string>{"TickReminderIntent:b", "TickReminderIntent:c"}));
    EXPECT_TRUE(tickedIds(host->content(coming)).empty());
    const auto requestsBefore = host->requests().size();

    // The first row's button, as the renderer reports the tap.
    clock.set(now + 5);
    std::vector<platform::ui::IntentReference> found;
    collectButtons(host->content(list).node(), found);
    ASSERT_EQ(host->tap(platform::TapTarget::button(found.front())),
              platform::TapOutcome::ranIntent);

    std::vector<std::string> asked;
    const auto log = host->requests();
    for (std::size_t i = requestsBefore; i < log.size(); ++i)
        asked.push_back(std::string(platform::name(log[i].type)) + " " + log[i].kind);
    EXPECT_EQ(asked, (std::vector<std::string>{"reload " + config::todayKind(),
                                               "timeline " + config::todayKind()}));
    EXPECT_EQ(host->timeline(actions)->entries.front().date.seconds, now);

    // Still drawn, with its button (a second tap would undo), until 3.05 s after the tick.
    EXPECT_EQ(tickedIds(host->content(list)).size(), 2u);
    clock.set(now + 8.04);
    EXPECT_EQ(tickedIds(host->content(list)).size(), 2u);
    clock.set(now + 8.06);
    EXPECT_EQ(tickedIds(host->content(list)), std::vector<std::string>{"TickReminderIntent:c"});
}

TEST_F(TickThroughBundleTest, TapsOutsideTheButtonsOpenTheWidgetsLink) {
    std::vector<std::string> opened;
    host->setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    const auto list =
        *host->place(config::todayKind(), WidgetFamily::systemSmall, {{"place", "w"}});
    const platform::ui::WidgetURL* link = nullptr;
    const auto content = host->content(list);
    for (const auto& modifier : content.node()->modifiers)
        if (auto* url = std::get_if<platform::ui::WidgetURL>(&modifier)) link = url;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(host->tap(platform::TapTarget::link(link->url)), platform::TapOutcome::openedURL);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("place=w"), std::string::npos);
    EXPECT_NE(opened[0].find("key=k"), std::string::npos);
}

} // namespace
} // namespace larkspin
