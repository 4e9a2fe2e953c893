// Rendering every widget at every family in both appearances (layout, drawing steps and drawing
// into an image at 2 pixels per point), titles in several scripts and emoji, beside a baseline that
// sets and draws only the same texts straight with Pango and Cairo. RenderVersusBaseline times both
// in the same run and reports their ratio (goal: at most 2).
#include "SnapshotGenerator.h"
#include "TypicalEntry.h"
#include "bundle/WidgetContent.h"
#include "model/Configuration.h"
#include "model/Decoding.h"
#include "platform/ui/render/WidgetRenderer.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

namespace ui = platform::ui;

// The typical snapshot with some titles in other scripts and emoji, so that fallback fonts are in
// play on both sides.
std::string multiScriptSnapshot() {
    std::string json = bench::generateSnapshot(bench::typical, bench::typicalNowMs);
    const std::pair<const char*, const char*> replaced[] = {
        {"\"Send the invoice\"", "\"日本語のリマインダー\""},
        {"\"Book the dentist\"", "\"👩‍👩‍👧‍👦 Family dinner 🎉\""},
        {"\"Call the landlord\"", "\"לשלם שכר דירה\""},
        {"\"Buy oat milk\"", "\"دفع الإيجار\""},
        {"\"Pay the rent\"", "\"किराया भरें\""},
        {"\"Water the plants\"", "\"จ่ายค่าเช่า\""},
        {"\"Plan the offsite agenda\"", "\"交房租 🇨🇳\""},
        {"\"Weekly sync\"", "\"会議 🇯🇵 Tokyo sync\""},
        {"\"Design review\"", "\"مراجعة الميزانية\""},
        {"\"Planning\"", "\"Планирование\""},
    };
    for (auto& [from, to] : replaced)
        for (std::size_t at = json.find(from); at != std::string::npos; at = json.find(from, at))
            json.replace(at, std::strlen(from), to);
    return json;
}

// One of the sixteen pictures: its content tree and environment.
struct Shot {
    ui::NodePtr content;
    ui::Environment environment;
};

// The widgets' content for the first entry of a typical snapshot, made once.
const std::vector<Shot>& shots() {
    static const std::vector<Shot> all = [] {
        std::vector<Shot> made;
        static larkspin::LarkspinEntry entry = [] {
            larkspin::LarkspinEntry typical = bench::typicalEntry();
            typical.snapshot = larkspin::decodeSnapshot(multiScriptSnapshot());
            return typical;
        }();
        const std::pair<std::string, std::vector<ui::WidgetFamily>> widgets[] = {
            {larkspin::config::actionsKind(),
             {ui::WidgetFamily::systemSmall, ui::WidgetFamily::systemMedium}},
            {larkspin::config::todayKind(),
             {ui::WidgetFamily::systemSmall, ui::WidgetFamily::systemMedium,
              ui::WidgetFamily::systemLarge}},
            {larkspin::config::comingUpKind(),
             {ui::WidgetFamily::systemSmall, ui::WidgetFamily::systemMedium,
              ui::WidgetFamily::systemLarge}},
        };
        for (auto& [kind, families] : widgets)
            for (ui::WidgetFamily family : families)
                for (ui::ColorScheme scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
                    ui::Environment environment{family, scheme};
                    made.push_back(
                        {larkspin::widgetContent(kind, entry, environment).node(), environment});
                }
        return made;
    }();
    return all;
}

// The texts each picture draws, where it draws them: the baseline's whole workload.
struct Picture {
    ui::Size size;
    std::vector<ui::DrawText> texts;
};

const std::vector<Picture>& textsOnly() {
    static const std::vector<Picture> all = [] {
        ui::WidgetRenderer renderer;
        std::vector<Picture> pictures;
        for (const Shot& shot : shots()) {
            ui::WidgetPicture picture = renderer.render(shot.content, shot.environment);
            Picture p{picture.size, {}};
            for (auto& item : picture.displayList.items)
                if (auto* text = std::get_if<ui::DrawText>(&item)) p.texts.push_back(*text);
            pictures.push_back(std::move(p));
        }
        return pictures;
    }();
    return all;
}

// One entry's sixteen pictures: texts are shared between its pictures, not with the previous
// iteration's.
void renderAll(const ui::WidgetRenderer& renderer, double scale) {
    renderer.forgetTexts();
    for (const Shot& shot : shots()) {
        ui::WidgetPicture picture = renderer.render(shot.content, shot.environment);
        renderer.drawOffscreen(picture, scale);
        benchmark::DoNotOptimize(picture);
    }
}

// Straight Pango and Cairo: one context at 72 dpi, as the renderer's; per picture an image, per
// text a layout set with the same font, width and line limit, drawn at its place.
class Baseline {
public:
    Baseline() {
        fontMap_ = pango_cairo_font_map_new();
        context_ = pango_font_map_create_context(fontMap_);
        pango_cairo_context_set_resolution(context_, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context_, FALSE);
    }
    ~Baseline() {
        g_object_unref(context_);
        g_object_unref(fontMap_);
    }

    void drawAll(double scale) const {
        for (const Picture& picture : textsOnly()) {
            cairo_surface_t* surface = cairo_image_surface_create(
                CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(picture.size.width * scale)),
                static_cast<int>(std::ceil(picture.size.height * scale)));
            cairo_t* cr = cairo_create(surface);
            cairo_scale(cr, scale, scale);
            for (const ui::DrawText& text : picture.texts) {
                PangoLayout* layout = pango_layout_new(context_);
                pango_layout_set_text(layout, text.text.data(), static_cast<int>(text.text.size()));
                PangoFontDescription* font = pango_font_description_new();
                pango_font_description_set_family_static(font, "Inter");
                pango_font_description_set_absolute_size(font, text.size * PANGO_SCALE);
                pango_layout_set_font_description(layout, font);
                pango_font_description_free(font);
                if (text.wrapWidth) {
                    pango_layout_set_width(layout, static_cast<int>(*text.wrapWidth * PANGO_SCALE));
                    if (text.maxLines) {
                        pango_layout_set_height(layout, -*text.maxLines);
                        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
                    }
                }
                cairo_set_source_rgba(cr, text.color.r, text.color.g, text.color.b, text.color.a);
                cairo_move_to(cr, text.frame.x, text.frame.y);
                pango_cairo_show_layout(cr, layout);
                g_object_unref(layout);
            }
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            cairo_surface_destroy(surface);
        }
    }

private:
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
};

// Pixels per point of the pictures: the benchmark's argument.
double scale(const benchmark::State& state) {
    return static_cast<double>(state.range(0));
}

// The pictures' content and the baseline's texts are made before any timing.
void prepare() {
    shots();
    textsOnly();
}

void RenderWidgets(benchmark::State& state) {
    prepare();
    ui::WidgetRenderer renderer;
    for (auto _ : state)
        renderAll(renderer, scale(state));
    state.counters["pictures"] = static_cast<double>(shots().size());
}

void RenderBaseline(benchmark::State& state) {
    prepare();
    Baseline baseline;
    for (auto _ : state)
        baseline.drawAll(scale(state));
    std::size_t texts = 0;
    for (auto& p : textsOnly())
        texts += p.texts.size();
    state.counters["texts"] = static_cast<double>(texts);
}

// Layout alone, with the text measured by Pango: where the time between the two goes.
void LayoutWidgets(benchmark::State& state) {
    prepare();
    ui::PangoTextMeasurer measurer;
    ui::WidgetSettings settings;
    for (auto _ : state) {
        for (const Shot& shot : shots()) {
            measurer.clear();
            ui::Size size = settings.sizeOf(shot.environment.widgetFamily);
            auto box = ui::layout(shot.content, {size.width - 24, size.height - 24}, measurer);
            benchmark::DoNotOptimize(box);
        }
    }
}

// Both workloads alternately in each iteration, so that the ratio compares like with like.
void RenderVersusBaseline(benchmark::State& state) {
    prepare();
    ui::WidgetRenderer renderer;
    Baseline baseline;
    // Fonts and glyph caches warmed for both.
    renderAll(renderer, scale(state));
    baseline.drawAll(scale(state));
    // Processor time of this thread, not wall time: on a shared machine the wall clock mostly
    // measures the neighbours.
    double rendering = 0, straight = 0;
    for (auto _ : state) {
        double t0 = bench::threadSeconds();
        renderAll(renderer, scale(state));
        double t1 = bench::threadSeconds();
        baseline.drawAll(scale(state));
        double t2 = bench::threadSeconds();
        rendering += t1 - t0;
        straight += t2 - t1;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["render_ms"] = rendering * 1000 / iterations;
    state.counters["baseline_ms"] = straight * 1000 / iterations;
    state.counters["ratio"] = rendering / straight;
}

BENCHMARK(RenderWidgets)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderBaseline)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutWidgets)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderVersusBaseline)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
