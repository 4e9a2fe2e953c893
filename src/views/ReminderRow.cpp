#include "views/ReminderRow.h"

#include "views/Colour.h"
#include "views/Tick.h"

namespace larkspin {

using namespace platform::ui;
namespace ui = platform::ui;

Color ReminderRow::listColour() const {
    const auto& texts = reminder.color;
    if (texts.size() >= 2 && scheme == ColorScheme::dark) return colour(texts[1]);
    if (texts.size() >= 1) return colour(texts[0]);
    return colour("");
}

bool ReminderRow::showsListName() const {
    const WidgetPlace* shown = entry.shownPlace();
    bool oneList = shown && shown->id.starts_with("list:");
    return !oneList && !reminder.list.empty();
}

View ReminderRow::body() const {
    const Color tint = listColour();
    const bool late = entry.late(reminder);
    const std::string due = entry.when(reminder);
    const bool lingering = entry.lingering(reminder.id);
    const Text marks = reminder.marks.value_or(Text{});
    const Text repeat = reminder.repeat.value_or(Text{});
    const ShapeStyle detailStyle = late ? ShapeStyle(Color::red()) : ShapeStyle::secondary();

    View shownMarks;
    if (!marks.empty())
        shownMarks = LocalizedText("%@ ", {std::string(marks)}, entry.locality.L("%@ "))
                         .foregroundStyle(tint);

    View strike;
    if (lingering)
        strike = Capsule(RoundedCornerStyle::continuous)
                     .fill(ShapeStyle::secondary())
                     .frame(std::nullopt, 1.5)
                     .offset(0, 0.78)
                     .transition(transitions::opacity());
    View title = ui::Text(std::string(reminder.title))
                     .foregroundStyle(lingering ? ShapeStyle::secondary() : ShapeStyle::primary())
                     .lineLimit(1)
                     .overlay(std::move(strike), Alignment::leading());

    View flag;
    if (reminder.flagged)
        flag = Image("flag.fill").font(Font::system(10)).foregroundStyle(Color::orange());

    View titleLine = HStack(VerticalAlignment::firstTextBaseline, 0,
                            {std::move(shownMarks), std::move(title), Spacer(4), std::move(flag)})
                         .font(Font::system(13));

    View listName;
    if (showsListName())
        listName = ui::Text(std::string(reminder.list))
                       .foregroundStyle(ShapeStyle::secondary())
                       .layoutPriority(-1);
    View dueText;
    if (!due.empty()) dueText = ui::Text(due).monospacedDigit().foregroundStyle(detailStyle);
    View repeatGroup;
    if (!repeat.empty())
        repeatGroup = HStack(VerticalAlignment::center, 2,
                             {Image("repeat").font(Font::system(9, Weight::medium)),
                              ui::Text(std::string(repeat))})
                          .foregroundStyle(detailStyle)
                          .layoutPriority(-2);
    View detailLine = HStack(VerticalAlignment::center, 6,
                             {std::move(listName), std::move(dueText), std::move(repeatGroup)})
                          .font(Font::system(11))
                          .lineLimit(1);

    return HStack(VerticalAlignment::top, 5,
                  {
                      Tick{reminder, lingering, tint}.body().padding(Edges::only(Edges::top), -2),
                      VStack(HorizontalAlignment::leading, 1,
                             {std::move(titleLine), std::move(detailLine)}),
                  })
        .frame(std::nullopt, height, Alignment::top())
        .component("ReminderRow");
}

} // namespace larkspin
