// The move between two entries of the large Today widget (a tick settling: a row leaves, the rows
// below move up, the next reminder comes into view), beside the still picture of the same widget,
// in one run:
// - TransitionFrameVersusStill: per iteration, drawing the still picture (its display list played
//   into an image), then each of the 12 frames (the frame's steps made from the two entries, then
//   played). Reports the mean frame's cost over the still's (goal: at most 1.3).
// - TwelveFramesOfLargeToday: everything the page's transition costs the server: both entries laid
//   out and painted, matched, and all 12 frames drawn. Reports its milliseconds beside the
//   transition's 350 ms on screen (goal: well under, room for a busy machine).
#include "TypicalEntry.h"
#include "bundle/WidgetContent.h"
#include "model/Configuration.h"
#include "model/Decoding.h"
#include "platform/ui/render/TransitionCurve.h"
#include "platform/ui/render/WidgetRenderer.h"
#include "timeline/LarkspinEntry.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

namespace ui = platform::ui;

constexpr double nowMs = bench::typicalNowMs;
constexpr int frames = 12;
constexpr double pixelsPerPoint = 2;
const ui::Environment large{ui::WidgetFamily::systemLarge, ui::ColorScheme::light};

// The large Today widget one second after its first row was ticked, and once the tick settled.
struct TickSettling {
    ui::NodePtr lingering, settled;
};

const TickSettling& tickSettling() {
    static const TickSettling made = [] {
        larkspin::LarkspinEntry entry = bench::typicalEntry();
        std::string first(entry.rows().at(0)->id);
        entry.ticks =
            std::make_shared<const larkspin::TickTable>(larkspin::TickTable{{first, nowMs - 1000}});
        larkspin::LarkspinEntry later = entry;
        later.date = platform::Instant::fromMilliseconds(nowMs + 2050);
        const std::string kind = larkspin::config::todayKind();
        return TickSettling{larkspin::widgetContent(kind, entry, large).node(),
                            larkspin::widgetContent(kind, later, large).node()};
    }();
    return made;
}

// The progress of each of the frames, as the curve spaces them over the duration.
std::vector<double> frameProgress() {
    ui::TransitionCurve curve;
    std::vector<double> progress;
    for (int i = 0; i < frames; ++i)
        progress.push_back(curve.progress(curve.frameTime(i, frames)));
    return progress;
}

void TransitionFrameVersusStill(benchmark::State& state) {
    ui::WidgetRenderer renderer;
    const TickSettling& tick = tickSettling();
    ui::WidgetPicture from = renderer.render(tick.lingering, large);
    ui::WidgetPicture to = renderer.render(tick.settled, large);
    ui::EntryTransition transition = renderer.transition(from, to);
    const std::vector<double> progress = frameProgress();
    // Fonts and glyphs warmed for both.
    renderer.drawOffscreen(to, pixelsPerPoint);
    renderer.drawOffscreen(transition.at(0.5), pixelsPerPoint);
    double still = 0, moving = 0;
    for (auto _ : state) {
        double t0 = bench::threadSeconds();
        renderer.drawOffscreen(to, pixelsPerPoint);
        double t1 = bench::threadSeconds();
        for (double p : progress)
            renderer.drawOffscreen(transition.at(p), pixelsPerPoint);
        double t2 = bench::threadSeconds();
        still += t1 - t0;
        moving += (t2 - t1) / frames;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["still_ms"] = still * 1000 / iterations;
    state.counters["frame_ms"] = moving * 1000 / iterations;
    state.counters["ratio"] = moving / still;
}

void TwelveFramesOfLargeToday(benchmark::State& state) {
    ui::WidgetRenderer renderer;
    const TickSettling& tick = tickSettling();
    const std::vector<double> progress = frameProgress();
    double spent = 0;
    for (auto _ : state) {
        double t0 = bench::threadSeconds();
        renderer.forgetTexts();
        ui::WidgetPicture from = renderer.render(tick.lingering, large);
        ui::WidgetPicture to = renderer.render(tick.settled, large);
        ui::EntryTransition transition = renderer.transition(from, to);
        for (double p : progress)
            renderer.drawOffscreen(transition.at(p), pixelsPerPoint);
        spent += bench::threadSeconds() - t0;
    }
    const double ms = spent * 1000 / static_cast<double>(state.iterations());
    state.counters["all_frames_ms"] = ms;
    state.counters["share_of_350ms"] = ms / (ui::TransitionCurve{}.duration * 1000);
}

BENCHMARK(TransitionFrameVersusStill)->Unit(benchmark::kMillisecond);
BENCHMARK(TwelveFramesOfLargeToday)->Unit(benchmark::kMillisecond);

} // namespace
