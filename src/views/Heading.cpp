#include "views/Heading.h"

namespace larkspin {

using namespace platform::ui;
namespace ui = platform::ui;

View Heading::body() const {
    const Font font = Font::subheadline().weight(Weight::semibold);
    View shownCount;
    if (count && *count > 0)
        shownCount =
            LocalizedText("%lld", {countDigits.empty() ? std::to_string(*count) : countDigits},
                          countFormat)
                .font(font)
                .monospacedDigit()
                .foregroundStyle(ShapeStyle::secondary());
    return HStack(VerticalAlignment::firstTextBaseline, std::nullopt,
                  {
                      ui::Text(title).font(font).lineLimit(1),
                      Spacer(4),
                      std::move(shownCount),
                  })
        .component("Heading");
}

} // namespace larkspin
