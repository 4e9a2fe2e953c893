#include "views/MeetingRow.h"

#include "views/TakeNotes.h"

namespace larkspin {

using namespace platform::ui;
namespace ui = platform::ui;

View MeetingRow::body() const {
    View pill;
    if (entry.soon(meeting))
        pill = TakeNotes{entry.say("takeNotes", entry.locality.L("Take Notes"))}.body();
    return HStack(VerticalAlignment::center, 8,
                  {
                      RoundedRectangle(2, RoundedCornerStyle::continuous)
                          .fill(Color::primary().opacity(0.35))
                          .frame(4, 30, Alignment::center()),
                      VStack(HorizontalAlignment::leading, 1,
                             {
                                 ui::Text(std::string(meeting.title))
                                     .font(Font::footnote().weight(Weight::medium))
                                     .lineLimit(1),
                                 ui::Text(entry.span(meeting))
                                     .font(Font::caption2())
                                     .monospacedDigit()
                                     .foregroundStyle(ShapeStyle::secondary())
                                     .lineLimit(1),
                             }),
                      Spacer(4),
                      std::move(pill),
                  })
        .frame(std::nullopt, height, Alignment::center())
        .component("MeetingRow");
}

} // namespace larkspin
