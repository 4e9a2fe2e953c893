#include "views/Nothing.h"

namespace larkspin {

using namespace platform::ui;
namespace ui = platform::ui;

View Nothing::body() const {
    return ui::Text(words)
        .font(Font::footnote())
        .foregroundStyle(ShapeStyle::secondary())
        .multilineTextAlignment(TextAlignment::center)
        .frame(FlexibleFrame::filling(Alignment::center()))
        .component("Nothing");
}

} // namespace larkspin
