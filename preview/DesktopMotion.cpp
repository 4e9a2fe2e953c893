// The page's pictures in the desktop's rendering modes and the moves between entries.
#include "preview/Desktop.h"
#include "timeline/TappedEntry.h"

namespace preview {

namespace ui = platform::ui;

namespace {

// An empty mode name stands for full colour; any other name is looked up, and an unknown one gives
// none, which the caller turns into a refusal.
std::optional<ui::WidgetRenderingMode> modeNamed(std::string_view mode) {
    return mode.empty() ? ui::WidgetRenderingMode::fullColor : ui::widgetRenderingModeNamed(mode);
}

// The scheme and rendering mode a picture is asked in, or the refusal that names the wrong one.
struct Look {
    ui::ColorScheme scheme;
    ui::WidgetRenderingMode mode;
};
// The scheme is checked before the mode, so a request with both names wrong is refused for its
// scheme.
std::variant<Look, Reply> lookNamed(std::string_view scheme, std::string_view mode) {
    auto colorScheme = ui::colorSchemeNamed(scheme);
    if (!colorScheme) return Reply::error(400, "scheme must be light or dark");
    auto renderingMode = modeNamed(mode);
    if (!renderingMode) return Reply::error(400, "mode must be fullColor, accented or vibrant");
    return Look{*colorScheme, *renderingMode};
}

} // namespace

// Resolves the entry as the page has it, then builds the environment from the widget's family, the
// asked scheme and mode, and the host's layout direction. With a `generation` that is not the
// widget's current timeline's, the request is refused like an unknown widget, because its entry
// indexes may point into a different list of entries.
std::variant<Desktop::ModeShown, Reply> Desktop::modeShown(std::string_view id,
                                                           std::optional<long> entry,
                                                           std::optional<std::uint64_t> generation,
                                                           ui::ColorScheme scheme,
                                                           ui::WidgetRenderingMode mode) {
    std::optional<Shown> shown = resolve(id, entry);
    if (!shown || (generation && *generation != shown->generation))
        return Reply::error(404, "no such widget or entry");
    ui::Environment environment =
        ui::environmentFor(shown->widget.family, scheme, mode, setup_.host.layoutDirection());
    return ModeShown{std::move(*shown), std::move(environment)};
}

// Refusals come in a fixed order: memory budget, then scheme and mode, then the id, so a busy
// server refuses before any parsing or drawing. A picture drawn once stays in `motion_` under its
// widget, generation, entry, scheme and mode, and is handed back from there.
std::variant<MotionPictures::Picture, Reply>
Desktop::motionPicture(std::string_view id, std::optional<long> entry,
                       std::optional<std::uint64_t> generation, std::string_view scheme,
                       std::string_view mode) {
    if (auto refused = overBudget()) return *refused;
    auto look = lookNamed(scheme, mode);
    if (Reply* refused = std::get_if<Reply>(&look)) return std::move(*refused);
    const auto [colorScheme, renderingMode] = std::get<Look>(look);
    std::optional<platform::WidgetId> widget = parseId(id);
    if (!widget) return Reply::error(404, "no such widget or entry");
    // A picture of an earlier timeline is there only while it is kept.
    if (generation && entry && *entry >= 0)
        if (auto kept = motion_.find(
                {*widget, *generation, std::size_t(*entry), colorScheme, renderingMode}))
            return kept;
    auto found = modeShown(id, entry, generation, colorScheme, renderingMode);
    if (Reply* refused = std::get_if<Reply>(&found)) return std::move(*refused);
    const auto& [shown, environment] = std::get<ModeShown>(found);
    // The key is built from the resolved values, so a request for the shown entry (`entry` none)
    // and one naming its index share one kept picture.
    MotionPictures::Key key{shown.widget.id, shown.generation, shown.entry, colorScheme,
                            renderingMode};
    if (auto kept = motion_.find(key)) return kept;
    platform::WidgetContent content =
        setup_.host.content(shown.widget.kind, shown.timeline.entries[shown.entry], environment);
    // An entry the widget draws nothing for is a server failure (500), not a missing entry.
    if (content.isEmpty()) return Reply::error(500, "the widget drew nothing");
    return motion_.draw(key, content.node(), environment);
}

// Goes through `modeShown` but not `motionPicture`, so a picture of an earlier generation is never
// found here: only the current timeline is tapped.
Reply Desktop::tappedImage(std::string_view id, std::optional<long> entry,
                           std::optional<std::uint64_t> generation, std::string_view scheme,
                           std::string_view mode) {
    if (auto refused = overBudget()) return *refused;
    auto look = lookNamed(scheme, mode);
    if (Reply* refused = std::get_if<Reply>(&look)) return std::move(*refused);
    const auto [colorScheme, renderingMode] = std::get<Look>(look);
    auto found = modeShown(id, entry, generation, colorScheme, renderingMode);
    if (Reply* refused = std::get_if<Reply>(&found)) return std::move(*refused);
    const auto& [shown, environment] = std::get<ModeShown>(found);
    // Only an entry of the `LarkspinEntry` type has ticks; any other entry type is refused with
    // 404.
    const auto* larkspinEntry = shown.timeline.entries[shown.entry].as<larkspin::LarkspinEntry>();
    if (!larkspinEntry) return Reply::error(404, "the entry has no ticks to tap");
    // The tapped entry is a new one built from the shown entry, so the host draws the widget in
    // the state that tapping all its ticks would leave.
    platform::HostedEntry tapped =
        platform::HostedEntry::of(larkspin::everyTickTapped(*larkspinEntry));
    platform::WidgetContent content = setup_.host.content(shown.widget.kind, tapped, environment);
    if (content.isEmpty()) return Reply::error(500, "the widget drew nothing");
    // Not kept: the page asks for it once for each entry it shows, and the browser keeps it.
    return Reply{200, motion_.png(motion_.drawAlone(content.node(), environment)), "image/png"};
}

// Shares `motionPicture` with `transitionStrip`, so a picture first drawn for one of them is found
// again by the other.
Reply Desktop::modeImage(std::string_view id, std::optional<long> entry,
                         std::optional<std::uint64_t> generation, std::string_view scheme,
                         std::string_view mode) {
    auto found = motionPicture(id, entry, generation, scheme, mode);
    if (const Reply* refused = std::get_if<Reply>(&found)) return *refused;
    return Reply{200, motion_.png(std::get<MotionPictures::Picture>(found)), "image/png"};
}

Reply Desktop::transitionStrip(std::string_view id, long fromEntry, std::uint64_t fromGeneration,
                               std::optional<long> entry, std::optional<std::uint64_t> generation,
                               std::string_view scheme, std::string_view mode, int frames,
                               int pixelsPerPoint) {
    // Checked before any picture is looked up or drawn: for example, frames 31 or scale 3 is
    // refused at once with 400.
    if (frames < 2 || frames > 30)
        return Reply::error(400, "frames must be a whole number from 2 to 30");
    if (pixelsPerPoint != 1 && pixelsPerPoint != 2)
        return Reply::error(400, "scale must be 1 or 2");
    // The earlier picture can come from a replaced timeline while `motion_` still keeps it. If it
    // has been let go, the request is refused with 404.
    auto from = motionPicture(id, fromEntry, fromGeneration, scheme, mode);
    if (const Reply* refused = std::get_if<Reply>(&from)) return *refused;
    auto to = motionPicture(id, entry, generation, scheme, mode);
    if (const Reply* refused = std::get_if<Reply>(&to)) return *refused;
    auto& a = std::get<MotionPictures::Picture>(from);
    auto& b = std::get<MotionPictures::Picture>(to);
    // Frames blend the two pictures, which works only when both are the same size. A family or
    // layout change between them gives 409.
    if (a->size != b->size) return Reply::error(409, "the pictures differ in size");
    // `strips_` is asked with both pictures, the frame count and the scale, and is given the
    // drawing as a function to call, so drawing happens only when `strips_` calls it.
    std::string strip = strips_.get({a, b, frames, pixelsPerPoint},
                                    [&] { return motion_.strip(a, b, frames, pixelsPerPoint); });
    return Reply{200, std::move(strip), "image/png"};
}

} // namespace preview
