#include "views/Tick.h"

#include "intents/TickReminderIntent.h"

namespace larkspin {

using namespace platform::ui;
namespace ui = platform::ui;

namespace {

IntentReference tickIntent(const WidgetReminder& reminder) {
    TickReminderIntent intent{std::string(reminder.id)};
    IntentReference reference{std::string(TickReminderIntent::typeName), {}};
    for (auto& [name, value] : intent.parameterValues())
        reference.parameters.emplace_back(name, value);
    return reference;
}

} // namespace

View Tick::body() const {
    View ticked;
    if (on)
        ticked = RoundedRectangle(cornerRadius, RoundedCornerStyle::continuous)
                     .fill(tint)
                     .overlay(Image("checkmark")
                                  .font(Font::system(8.7, Weight::heavy))
                                  .foregroundStyle(Color::white()))
                     .transition(transitions::opacityScale(0.4));
    View label = ZStack(Alignment::center(),
                        {
                            RoundedRectangle(cornerRadius, RoundedCornerStyle::continuous)
                                .strokeBorder(Color::secondary(), 1.5),
                            std::move(ticked),
                        })
                     .frame(15, 15, Alignment::center())
                     .frame(21, 21, Alignment::center())
                     .contentShape(ContentShape{ContentShape::Shape::rectangle});
    return Button(tickIntent(reminder), std::move(label))
        .buttonStyle(ButtonStyle{ButtonStyle::Kind::plain})
        .component("Tick");
}

} // namespace larkspin
