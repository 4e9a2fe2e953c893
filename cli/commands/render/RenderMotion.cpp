// render --to-entry (one moment, frames, an animated WebP) and render --timeline (a contact sheet).
#include "cli/commands/render/RenderMotion.h"

#include "cli/WriteFailure.h"
#include "output/EntryJson.h"
#include "output/Output.h"
#include "platform/foundation/files/Files.h"
#include "platform/ui/render/ContactSheet.h"
#include "platform/ui/render/TransitionCurve.h"
#include "platform/ui/render/WidgetRenderer.h"
#include "timeline/LarkspinTimeline.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace ui = platform::ui;

namespace {

// One entry of the widget's timeline: its date and the content its configuration builds.
struct EntryContent {
    // Used by the contact sheet both for the entry's label and to find the planned date that
    // explains it.
    platform::Instant date;
    ui::NodePtr tree;
};

// The place is passed only to a widget that has an intentType. A widget without a timeline, or one
// that gives none, yields no entries, which renderMotion reports.
std::vector<EntryContent> contentsOf(const MotionRequest& request) {
    platform::StoredParameters configuration;
    if (request.place && request.widget.intentType) configuration["place"] = *request.place;
    platform::TimelineProviderContext context{false, request.family};
    auto timeline =
        request.widget.timeline ? request.widget.timeline(configuration, context) : std::nullopt;
    std::vector<EntryContent> contents;
    if (!timeline) return contents;
    // Every entry's content is built in the same environment the renderers later draw in.
    const ui::Environment environment =
        ui::environmentFor(request.family, request.scheme, request.mode, request.direction);
    for (auto& entry : timeline->entries)
        contents.push_back({entry.date, request.widget.content(entry, environment).node()});
    return contents;
}

// Writes the reason and a hint to stderr and returns Exit::Usage, so callers can `return
// usage(...)` directly.
Exit usage(const std::string& reason, const std::string& hint) {
    std::cerr << "error: render: " << reason << "\nhint: " << hint << "\n";
    return Exit::Usage;
}

bool write(const std::filesystem::path& file, std::string_view bytes) {
    // Empty bytes mean the renderer could not make the picture, so nothing is written.
    if (bytes.empty()) {
        std::cerr << "error: render: the picture for " << file.string() << " could not be made\n";
        return false;
    }
    std::error_code reason;
    if (platform::replaceAll(file, bytes, &reason)) return true;
    cannotWrite("render", file, reason);
    return false;
}

// Case-sensitive, so "moment.PNG" is not taken as a PNG.
bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The members shared by the JSON of both the transition and the contact sheet.
template <class Writer> void describe(Writer& w, const MotionRequest& request) {
    w.member("kind", request.widget.kind);
    w.member("family", ui::name(request.family));
    w.member("scheme", ui::name(request.scheme));
    w.member("mode", ui::name(request.mode));
}

template <class Writer> void writeSize(Writer& w, const ui::Size& size) {
    w.object("size", [&] {
        w.member("width", size.width);
        w.member("height", size.height);
    });
}

// One written frame file with its time on the curve and the progress drawn at that time.
struct Frame {
    std::string file;
    double time, progress;
};

// The still held before and after the move in an animated picture, and its frame rate.
constexpr int holdBeforeMs = 600, holdAfterMs = 1200, framesPerSecond = 60;

Exit renderTransition(const MotionRequest& request, const MotionOptions& options,
                      const std::vector<EntryContent>& contents, std::string_view locale) {
    // Always set here: renderMotion sends only --to-entry requests to this function.
    const int to = *options.toEntry;
    const int count = static_cast<int>(contents.size());
    // Both ends are checked; with three entries, --to-entry 3 fails with "(it has 3)".
    for (int index : {request.entry, to})
        if (index < 0 || index >= count)
            return usage("entry " + std::to_string(index) + " is not in the timeline (it has " +
                             std::to_string(count) + ")",
                         "--entry 0 --to-entry 1");
    const bool webp = endsWith(request.out, ".webp");
    const bool still = endsWith(request.out, ".png") || endsWith(request.out, ".svg");
    // Exactly one output must be asked for. For example, --frames 12 with --out x.webp counts two
    // and is refused, and --out x.png alone counts none. Progress also needs a PNG or SVG file,
    // and frames need an output folder.
    const int ways = (options.progress ? 1 : 0) + (options.frames ? 1 : 0) + (webp ? 1 : 0);
    if (ways != 1 || (options.progress && !still) || (options.frames && request.outDir.empty()))
        return usage("--to-entry draws one of: --progress P --out FILE.png|FILE.svg, "
                     "--frames N --out-dir DIR, or --out FILE.webp",
                     "--entry 0 --to-entry 1 --progress 0.5 --out moment.png");
    // Written as a negation so that a progress that is not a number is refused too.
    if (options.progress && !(*options.progress >= 0 && *options.progress <= 1))
        return usage("--progress must be from 0 to 1", "--progress 0.5");
    if (options.frames && (*options.frames < 2 || *options.frames > 600))
        return usage("--frames must be from 2 to 600", "--frames 12");

    ui::WidgetRenderer renderer({}, locale);
    const ui::Environment environment =
        ui::environmentFor(request.family, request.scheme, request.mode, request.direction);
    // Both entries are drawn in one environment so the transition runs between pictures of equal
    // layout; the JSON reports the size of the later one.
    ui::WidgetPicture from = renderer.render(contents[request.entry].tree, environment);
    ui::WidgetPicture into = renderer.render(contents[to].tree, environment);
    ui::EntryTransition transition = renderer.transition(from, into);
    const ui::TransitionCurve curve;

    std::vector<Frame> written;
    std::size_t webpFrames = 0;
    if (options.progress) {
        ui::DisplayList moment = transition.at(*options.progress);
        std::string bytes = endsWith(request.out, ".svg") ? renderer.svg(moment)
                                                          : renderer.png(moment, request.scale);
        if (!write(request.out, bytes)) return Exit::Failed;
    } else if (options.frames) {
        // A folder that cannot be made shows up as the first frame's write failure.
        std::error_code error;
        std::filesystem::create_directories(request.outDir, error);
        const int n = *options.frames;
        for (int i = 0; i < n; ++i) {
            // Each frame's progress comes from the curve at that frame's time, not from i / n
            // directly.
            const double time = curve.frameTime(i, n);
            const double progress = curve.progress(time);
            char name[32];
            // Three digits cover every allowed index, from frame-000.png up to frame-599.png.
            std::snprintf(name, sizeof name, "frame-%03d.png", i);
            if (!write(std::filesystem::path(request.outDir) / name,
                       renderer.png(transition.at(progress), request.scale)))
                return Exit::Failed;
            written.push_back({name, time, progress});
        }
    } else {
        // The old still, the move at the display's rate, then the new still; it loops.
        std::vector<std::pair<ui::DisplayList, int>> frames;
        // With a duration of 0.5, steps is 30 and each step lasts lround(16.67) = 17 ms. The loop
        // adds frames 1 to 29, and with the two held stills the WebP has 31 frames.
        const int steps = static_cast<int>(std::ceil(curve.duration * framesPerSecond));
        const int stepMs = static_cast<int>(std::lround(1000.0 / framesPerSecond));
        // Progress 0 is held for 600 ms before the move and progress 1 for 1200 ms after it.
        frames.emplace_back(transition.at(0), holdBeforeMs);
        for (int i = 1; i < steps; ++i)
            frames.emplace_back(transition.at(curve.progress(curve.frameTime(i, steps))), stepMs);
        frames.emplace_back(transition.at(1), holdAfterMs);
        if (!write(request.out, renderer.webp(frames, request.scale))) return Exit::Failed;
        webpFrames = frames.size();
    }
    // The JSON is printed only after every file is written; a failed write returns Exit::Failed
    // with no JSON.
    std::cout << jsonText([&](auto& w) {
        w.object([&] {
            describe(w, request);
            w.member("entry", request.entry);
            w.member("toEntry", to);
            w.member("duration", curve.duration);
            writeSize(w, into.size);
            if (options.progress) {
                w.member("progress", *options.progress);
                w.member("file", request.out);
            } else if (options.frames) {
                w.array("frames", [&] {
                    for (const Frame& frame : written)
                        w.object([&] {
                            w.member("file", frame.file);
                            w.member("time", frame.time);
                            w.member("progress", frame.progress);
                        });
                });
            } else {
                w.member("file", request.out);
                w.member("frames", webpFrames);
            }
        });
    }) << "\n";
    return Exit::Done;
}

// "due r1, lead m2": why the entry's date is in the timeline, as timeline --explain says it. A
// cause asked for twice (a reminder listed in `reminders` and in `more`) is told once.
std::string causesOf(const larkspin::EntryDate& date) {
    std::string text;
    std::vector<std::string> told;
    for (const larkspin::Reason& reason : date.reasons) {
        // A cause with an id reads like "due r1"; one without an id is its name alone.
        std::string cause(name(reason.cause));
        if (!reason.id.empty()) (cause += " ") += reason.id;
        // Causes are compared as whole strings, so "due r1" twice is told once, while "due r1" and
        // "due r2" are both kept.
        if (std::find(told.begin(), told.end(), cause) != told.end()) continue;
        if (!text.empty()) text += ", ";
        text += cause;
        told.push_back(std::move(cause));
    }
    return text;
}

Exit renderSheet(Context& context, const MotionRequest& request,
                 const std::vector<EntryContent>& contents) {
    // Only .svg and .png outputs are accepted; anything else is a usage error before any plan is
    // read.
    const bool svg = endsWith(request.out, ".svg");
    if (!svg && !endsWith(request.out, ".png"))
        return usage("--timeline needs --out FILE.png or FILE.svg", "--timeline --out sheet.png");
    // The causes come from the plan that the same files and clock give; each entry takes the
    // reasons of its own date.
    larkspin::LarkspinTimeline timelines(*context.store, context.locality);
    // The plan's ids point into the explained entries' files: keep them while it is read.
    const larkspin::ExplainedTimeline explained =
        timelines.explain(request.place.value_or(std::string(larkspin::WidgetPlace::todayId)));
    // A reference into `explained`, which must stay alive while the plan's dates are used below.
    const larkspin::EntryDatePlan& plan = explained.plan;
    // The first entry is the request's own moment: the plan's first date, whose clock may have
    // moved on since the entries were made.
    auto reasonsAt = [&](std::size_t entry, platform::Instant date) -> const larkspin::EntryDate* {
        // Entry 0 takes the plan's first date whatever its time. Later entries need a planned date
        // equal to their own, and an entry with no match gets empty causes.
        if (entry == 0) return plan.dates.empty() ? nullptr : &plan.dates.front();
        for (const larkspin::EntryDate& planned : plan.dates)
            if (planned.date == date) return &planned;
        return nullptr;
    };
    const platform::Locality& locality = context.locality;

    // Pictures, labels and title all use the context's locality, so the sheet matches the locale
    // and zone it states.
    ui::WidgetRenderer renderer({}, locality.formats->locale());
    const ui::Environment environment =
        ui::environmentFor(request.family, request.scheme, request.mode, request.direction);
    std::vector<ui::SheetCell> cells;
    struct Listed {
        platform::Instant date;
        std::string when, causes;
    };
    std::vector<Listed> listed;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        ui::WidgetPicture picture = renderer.render(contents[i].tree, environment);
        const platform::Instant date = contents[i].date;
        const std::string when =
            locality.formats->dayAndMonth(date) + "  " + locality.formats->shortTime(date);
        const larkspin::EntryDate* planned = reasonsAt(i, date);
        const std::string causes = planned ? causesOf(*planned) : std::string();
        // The label reads like "0  <day and month>  <time>", with the causes as a second line.
        ui::SheetCell cell{picture.displayList, {std::to_string(i) + "  " + when, causes}};
        cells.push_back(std::move(cell));
        listed.push_back({date, when, causes});
    }
    const std::string title = request.widget.displayName + " · " + ui::name(request.family) +
                              " · " + std::to_string(contents.size()) + " entries · " +
                              locality.calendar->zone() + " · " + locality.formats->locale();
    // Small widgets get six columns and every other family four.
    const int columns = request.family == ui::WidgetFamily::systemSmall ? 6 : 4;
    ui::DisplayList sheet = ui::contactSheet(title, cells, columns, request.scheme);
    std::string bytes = svg ? renderer.svg(sheet) : renderer.png(sheet, request.scale);
    if (!write(request.out, bytes)) return Exit::Failed;
    std::cout << jsonText([&](auto& w) {
        w.object([&] {
            describe(w, request);
            w.member("file", request.out);
            writeSize(w, sheet.size);
            w.array("entries", [&] {
                for (std::size_t i = 0; i < listed.size(); ++i)
                    w.object([&] {
                        w.member("entry", i);
                        // The date is written from its milliseconds through timeMember, beside the
                        // formatted `when`.
                        timeMember(w, "date", listed[i].date.milliseconds());
                        w.member("when", listed[i].when);
                        w.member("causes", listed[i].causes);
                    });
            });
        });
    }) << "\n";
    return Exit::Done;
}

} // namespace

Exit renderMotion(Context& context, const MotionRequest& request, const MotionOptions& options) {
    // Exactly one of --timeline and --to-entry must be given; --progress or --frames without
    // --to-entry lands in the second check.
    if (options.timeline && options.toEntry)
        return usage("--timeline and --to-entry exclude each other", "give one of them");
    if (!options.timeline && !options.toEntry)
        return usage("--progress and --frames go with --to-entry",
                     "--entry 0 --to-entry 1 --progress 0.5 --out moment.png");
    // Entries are built once, before the mode is chosen, and both modes read them by index.
    std::vector<EntryContent> contents = contentsOf(request);
    if (contents.empty()) return usage("the widget gave no timeline", "check the shared folder");
    if (options.timeline) return renderSheet(context, request, contents);
    return renderTransition(request, options, contents, context.locality.formats->locale());
}
