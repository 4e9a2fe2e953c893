#include "views/TakeNotes.h"

namespace larkspin {

using namespace platform::ui;
namespace ui = platform::ui;

View TakeNotes::body() const {
    // The words take the widget's background colour over a pill of the primary colour, so they
    // read inverted.
    return ui::Text(words)
        .font(Font::caption().weight(Weight::semibold))
        .lineLimit(1)
        .padding(Edges::horizontal(), 10)
        .padding(Edges::vertical(), 5)
        .foregroundStyle(ShapeStyle::background())
        .background(Capsule(RoundedCornerStyle::continuous).fill(Color::primary()))
        .component("TakeNotes");
}

} // namespace larkspin
