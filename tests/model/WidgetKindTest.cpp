/*
 * Checks that each widget kind converts to and from its short name and its whole kind string from
 * the configuration, and that parsing accepts only those exact names.
 */
#include "model/WidgetKind.h"
#include "model/Configuration.h"

#include <gtest/gtest.h>

namespace larkspin {
namespace {

TEST(WidgetKind, EachKindIsNamedByItsShortNameOrItsWholeKindString) {
    const struct {
        WidgetKind kind;
        std::string_view shortName;
        std::string whole;
    } cases[] = {{WidgetKind::today, "today", config::todayKind()},
                 {WidgetKind::comingUp, "comingUp", config::comingUpKind()},
                 {WidgetKind::actions, "actions", config::actionsKind()}};
    // widgetKinds must list exactly these three, in this order.
    ASSERT_EQ(widgetKinds().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(widgetKinds()[i], c.kind) << "in the order hints name them";
        EXPECT_EQ(shortName(c.kind), c.shortName);
        EXPECT_EQ(kindString(c.kind), c.whole);
        EXPECT_EQ(parseWidgetKind(c.shortName), c.kind);
        EXPECT_EQ(parseWidgetKind(c.whole), c.kind);
    }
}

TEST(WidgetKind, NothingButAnExactNameParses) {
    // Differences of case, extra white space, an empty name and near misses all give nullopt.
    for (std::string_view name : {"Today", "widget.today", "today ", "", "comingup", "action"})
        EXPECT_EQ(parseWidgetKind(name), std::nullopt) << name;
}

} // namespace
} // namespace larkspin
