#include "views/QuickActionsView.h"

#include "views/Colour.h"
#include "views/QuickAction.h"
#include "views/QuickActionButton.h"

namespace larkspin {

using namespace platform::ui;
namespace ui = platform::ui;

namespace {

View caption(QuickAction action, const LarkspinEntry& entry) {
    return ui::Text(name(action, entry))
        .font(Font::footnote().weight(Weight::medium))
        .lineLimit(1)
        .minimumScaleFactor(0.8);
}

View buttons(const LarkspinEntry& entry, const std::function<View(QuickAction)>& label) {
    return ForEach(
        quickActions::allCases, [](QuickAction action) { return rawValue(action); },
        [&](QuickAction action) {
            return QuickActionButton{action, entry, [&label, action] { return label(action); }}
                .body();
        });
}

} // namespace

View QuickActionsView::rows() const {
    return VStack(HorizontalAlignment::center, 6, {buttons(entry, [this](QuickAction action) {
                      return HStack(VerticalAlignment::center, 8,
                                    {
                                        Image(std::string(symbol(action)))
                                            .font(Font::system(15, Weight::medium))
                                            .frame(20, std::nullopt, Alignment::center())
                                            .widgetAccentable(),
                                        caption(action, entry),
                                        Spacer(0),
                                    })
                          .padding(Edges::horizontal(), 10)
                          .frame(FlexibleFrame::filling(Alignment::center()))
                          .background(soft(), RoundedRectangle(11, RoundedCornerStyle::continuous));
                  })});
}

View QuickActionsView::tiles() const {
    return HStack(VerticalAlignment::center, 8, {buttons(entry, [this](QuickAction action) {
                      return VStack(HorizontalAlignment::center, 8,
                                    {
                                        Image(std::string(symbol(action)))
                                            .font(Font::system(24, Weight::regular))
                                            .frame(std::nullopt, 28, Alignment::center())
                                            .widgetAccentable(),
                                        caption(action, entry),
                                    })
                          .padding(Edges::horizontal(), 6)
                          .frame(FlexibleFrame::filling(Alignment::center()))
                          .background(soft(), RoundedRectangle(14, RoundedCornerStyle::continuous));
                  })});
}

View QuickActionsView::body(const Environment& environment) const {
    View content = environment.widgetFamily == WidgetFamily::systemSmall ? rows() : tiles();
    return std::move(content).component("QuickActionsView");
}

} // namespace larkspin
