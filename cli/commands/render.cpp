/*
 * Implements the render subcommand, which draws one widget's timeline entry as a PNG, an SVG, PNG
 * bytes on stdout or a view-tree JSON, or with --all draws every widget at each of its families
 * and appearances into a folder with index.json, then compares it with an older folder or audits
 * its layout. The parser fills one shared RenderOptions, and the draw closure reads it and checks
 * the options in a fixed order before any drawing. Content always comes from contentFor and is
 * drawn by a WidgetRenderer, whose sizes and hit regions go out as JSON. The outer closure turns a
 * DrawingError into exit Failed.
 */
#include "bundle/LarkspinMacWidgets.h"
#include "cli/Command.h"
#include "cli/Say.h"
#include "cli/Suggestion.h"
#include "cli/UnusedFileNote.h"
#include "cli/WidgetOptions.h"
#include "cli/WriteFailure.h"
#include "cli/commands/render/LayoutAudit.h"
#include "cli/commands/render/PictureFolderComparison.h"
#include "cli/commands/render/RenderMotion.h"
#include "output/Output.h"
#include "platform/foundation/files/Files.h"
#include "platform/ui/render/WidgetRenderer.h"
#include "platform/ui/tree/TreeJson.h"

#include <filesystem>
#include <iostream>

namespace ui = platform::ui;

namespace {

// Filled by the command-line parser; an empty string means the option was not given, and entry and
// scale default to 0 and 2.
struct RenderOptions : WidgetOptions {
    std::string family;
    std::string scheme; // light when drawing one picture; both for --all
    int entry = 0;
    double scale = 2;
    std::string out;
    bool tree = false;
    bool all = false;
    std::string outDir;
    std::string compare;
    bool audit = false;
    std::string locales;
    bool strict = false;
    // Read by modesOfAll for --all and by modeOf, wantsMotion and renderMotion for a single
    // picture.
    MotionOptions motion;
};

// One picture to draw: a widget, a family and an appearance.
struct Shot {
    std::string kind;
    ui::WidgetFamily family;
    ui::ColorScheme scheme;
    // The audit's content callback builds a Shot from kind, family and scheme alone, so it gets
    // these defaults; the other paths pass context.direction.
    ui::WidgetRenderingMode mode = ui::WidgetRenderingMode::fullColor;
    ui::LayoutDirection direction = ui::LayoutDirection::leftToRight;

    // Built anew on each call from the four fields, so the content and the drawing of one shot get
    // the same environment.
    ui::Environment environment() const {
        return ui::environmentFor(family, scheme, mode, direction);
    }
};

// The part after the last dot, so "x.today" gives "today"; a kind with no dot is kept whole. Names
// files and error messages.
std::string suffixOf(const std::string& kind) {
    auto dot = kind.rfind('.');
    return dot == std::string::npos ? kind : kind.substr(dot + 1);
}

template <class Writer> void writeSize(Writer& w, const ui::Size& size) {
    w.object("size", [&] {
        w.member("width", size.width);
        w.member("height", size.height);
    });
}

// A button region carries its intent's type and parameters as members of "intent"; every other
// kind carries its url instead.
template <class Writer> void writeRegions(Writer& w, const std::vector<ui::HitRegion>& regions) {
    w.array("hitRegions", [&] {
        for (auto& region : regions) {
            w.object([&] {
                w.member("kind", ui::name(region.kind));
                w.object("rect", [&] {
                    w.member("x", region.rect.x);
                    w.member("y", region.rect.y);
                    w.member("width", region.rect.width);
                    w.member("height", region.rect.height);
                });
                if (region.kind == ui::HitRegion::Kind::button) {
                    w.object("intent", [&] {
                        w.member("type", region.intent.type);
                        for (auto& [name, value] : region.intent.parameters)
                            w.member(name, value);
                    });
                } else {
                    w.member("url", region.url);
                }
            });
        }
    });
}

// The content the widget's configuration builds for entry `index` of its timeline; none when
// the timeline has no such entry.
struct Content {
    // Null when the timeline is missing or has no entry at the index.
    ui::NodePtr tree;
    // The timeline's entry count, kept even when the index misses so the error can say how many
    // there are.
    std::size_t entries = 0;
};

// Sets "place" only when one is given and the widget has an intent type. With a 3-entry timeline,
// index 5 or -1 returns a null tree with entries 3; a widget with no timeline function, or one
// that returns none, gives entries 0.
Content contentFor(const platform::WidgetConfiguration& widget, const Shot& shot,
                   const std::optional<std::string>& place, int index) {
    platform::StoredParameters configuration;
    if (place && widget.intentType) configuration["place"] = *place;
    platform::TimelineProviderContext context{false, shot.family};
    Content content;
    auto timeline = widget.timeline ? widget.timeline(configuration, context) : std::nullopt;
    if (!timeline) return content;
    content.entries = timeline->entries.size();
    if (index < 0 || static_cast<std::size_t>(index) >= timeline->entries.size()) return content;
    content.tree =
        widget.content(timeline->entries[static_cast<std::size_t>(index)], shot.environment())
            .node();
    return content;
}

// Linear search for the first widget of that kind; the pointer stays valid only while the vector
// it points into lives.
const platform::WidgetConfiguration*
widgetOfKind(const std::vector<platform::WidgetConfiguration>& widgets, const std::string& kind) {
    for (auto& w : widgets)
        if (w.kind == kind) return &w;
    return nullptr;
}

// On failure the reason is reported through cannotWrite, and false tells the caller to end with
// Failed.
bool writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code reason;
    if (platform::replaceAll(file, bytes, &reason)) return true;
    cannotWrite("render", file, reason);
    return false;
}

// Whether --all draws this picture: every filter given on the line lets it through.
bool wanted(const RenderOptions& options, const Shot& shot) {
    // The names were checked in draw before renderAll runs, so an empty option here means no
    // filter.
    if (!options.family.empty() && ui::widgetFamilyNamed(options.family) != shot.family)
        return false;
    if (!options.scheme.empty() && ui::colorSchemeNamed(options.scheme) != shot.scheme)
        return false;
    return true;
}

// A picture --all drew, as index.json lists it.
struct Drawn {
    std::string file;
    // Points into the vector renderAll was given, which outlives the index writing.
    const platform::WidgetConfiguration* widget;
    ui::WidgetFamily family;
    ui::ColorScheme scheme;
    ui::WidgetRenderingMode mode;
    ui::Size size;
    std::vector<ui::HitRegion> hitRegions;
};

// The entry and the scale are the same for every picture, so both come from the options.
std::string indexJson(const RenderOptions& options, const std::vector<Drawn>& pictures) {
    return indentedJson([&](IndentedJson& w) {
        w.object([&] {
            w.member("entry", options.entry);
            w.array("pictures", [&] {
                for (const Drawn& picture : pictures)
                    w.object([&] {
                        w.member("file", picture.file);
                        w.member("kind", picture.widget->kind);
                        w.member("name", picture.widget->displayName);
                        w.member("family", ui::name(picture.family));
                        w.member("scheme", ui::name(picture.scheme));
                        w.member("mode", ui::name(picture.mode));
                        w.member("scale", options.scale);
                        writeSize(w, picture.size);
                        writeRegions(w, picture.hitRegions);
                    });
            });
        });
    });
}

// Draws in widget order, then family, then appearance, skipping what wanted filters out. A missing
// entry stops the run with Usage, leaving the pictures already written but no index.json.
Exit renderAll(Context& context, const RenderOptions& options,
               const std::vector<platform::WidgetConfiguration>& widgets) {
    auto modes = modesOfAll(options.motion);
    // Bad motion options end the run before the folder is made.
    if (!modes) return Exit::Usage;
    std::error_code error;
    // An existing folder is no error; only a failure to make it ends the run.
    std::filesystem::create_directories(options.outDir, error);
    if (error) {
        std::cerr << "error: render: cannot make " << options.outDir << ": " << error.message()
                  << "\n";
        return Exit::Failed;
    }
    // One renderer in the context's locale serves every picture.
    ui::WidgetRenderer renderer({}, context.locality.formats->locale());
    std::vector<Drawn> pictures;
    for (auto& widget : widgets) {
        for (ui::WidgetFamily family : widget.families) {
            for (auto [scheme, mode] : appearances(*modes)) {
                Shot shot{widget.kind, family, scheme, mode, context.direction};
                if (!wanted(options, shot)) continue;
                Content content = contentFor(widget, shot, options.place, options.entry);
                if (!content.tree) {
                    std::cerr << "error: render: " << suffixOf(widget.kind) << " has no entry "
                              << options.entry << "\n";
                    return Exit::Usage;
                }
                ui::WidgetPicture picture = renderer.render(content.tree, shot.environment());
                // Kind "x.today" at systemSmall in dark gives "today-small-dark", then the mode's
                // suffix and ".png".
                std::string file = suffixOf(widget.kind) + "-" + shortName(family) + "-" +
                                   ui::name(scheme) + modeSuffix(mode) + ".png";
                if (!writeFile(std::filesystem::path(options.outDir) / file,
                               renderer.png(picture, options.scale)))
                    return Exit::Failed;
                // The hit regions are moved out only after the PNG bytes were made from the
                // picture.
                pictures.push_back({file, &widget, family, scheme, mode, picture.size,
                                    std::move(picture.hitRegions)});
            }
        }
    }
    // The index is written last, after every picture succeeded.
    if (!writeFile(std::filesystem::path(options.outDir) / "index.json",
                   indexJson(options, pictures) + "\n"))
        return Exit::Failed;
    // The count goes to stderr, so --all prints nothing on stdout.
    std::cerr << pictures.size() << " pictures in " << options.outDir << "\n";
    return Exit::Done;
}

Exit usage(const std::string& reason, const std::string& hint) {
    return usageError("render", reason, hint);
}

// "--family: 'smal' is not small, medium or large", with the likely one as the hint.
Exit notAChoice(const char* option, const std::string& value,
                const std::vector<std::string>& choices, const std::string& example) {
    std::string list;
    for (std::size_t i = 0; i < choices.size(); ++i)
        list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    return usage(std::string(option) + ": " + inQuotes(value) + " is not " + list,
                 didYouMean(value, choices, example));
}

} // namespace

// Draws entry N of a widget's timeline as its configuration builds the content, or all widgets
// at all their families in both appearances.
std::function<Exit(Context&)> setupRender(CLI::App& sub) {
    // Read by both the draw closure and the wrapper below, so it must outlive setup.
    auto options = std::make_shared<RenderOptions>();
    // --family stays first among the options, as help has always listed them.
    sub.add_option("--family", options->family, "small, medium or large")
        ->type_name("small|medium|large");
    // Not required, because --all takes no kind; a missing kind is refused later, for single
    // pictures only.
    addWidgetOptions(sub, *options, /*kindRequired=*/false);
    sub.add_option("--scheme", options->scheme, "light or dark (default light)")
        ->type_name("light|dark");
    sub.add_option("--entry", options->entry, "Which entry of the timeline (default 0)")
        ->type_name("N");
    sub.add_option("--scale", options->scale, "Pixels per point of a PNG (default 2)")
        ->type_name("1|2");
    sub.add_option("--out", options->out,
                   "The picture to write: FILE.png, FILE.svg, or - (PNG on stdout)")
        ->type_name("FILE");
    sub.add_flag("--tree", options->tree, "Print the view tree as JSON instead of drawing");
    sub.add_flag("--all", options->all, "Every widget at every family, light and dark");
    sub.add_option("--out-dir", options->outDir, "Where --all writes its pictures and index.json")
        ->type_name("DIR");
    sub.add_option("--compare", options->compare,
                   "With --all: compare with the pictures in OLD, write diffs and compare.html")
        ->type_name("OLD");
    sub.add_flag("--audit", options->audit,
                 "With --all: print cuts, missing glyphs, low contrast and English words as JSON");
    sub.add_option("--locales", options->locales, "The audit's locales (default: all): en_US,de")
        ->type_name("A,B,...");
    sub.add_flag("--strict", options->strict, "The audit fails on anything it finds");
    addMotionOptions(sub, options->motion);
    // The checks run from option syntax to combinations to the widget itself, so each mistake is
    // reported before any file is read or drawn.
    auto draw = [options](Context& context) {
        // Only the two scales the PNG output supports are accepted; anything else stops before any
        // other check.
        if (options->scale != 1 && options->scale != 2)
            return usage("--scale must be 1 or 2", "--scale 2");
        // The choices a mistake is told of, in the names the tree's tables give them.
        std::vector<std::string> families, schemes;
        for (auto family : {ui::WidgetFamily::systemSmall, ui::WidgetFamily::systemMedium,
                            ui::WidgetFamily::systemLarge})
            families.emplace_back(ui::shortName(family));
        for (auto scheme : {ui::ColorScheme::light, ui::ColorScheme::dark})
            schemes.emplace_back(ui::name(scheme));
        // Only a given name is checked here; an empty family is refused later for one picture, and
        // an empty scheme means light.
        if (!options->family.empty() && !ui::widgetFamilyNamed(options->family))
            return notAChoice("--family", options->family, families, "--family small");
        if (!options->scheme.empty() && !ui::colorSchemeNamed(options->scheme))
            return notAChoice("--scheme", options->scheme, schemes, "--scheme dark");
        noteUnusedFiles(*context.store, "render");
        larkspin::LarkspinMacWidgets bundle{*context.store, context.locality};
        std::vector<platform::WidgetConfiguration> widgets = bundle.body();
        // --audit needs --all, and --locales or --strict need --audit.
        if ((options->audit && !options->all) ||
            (!options->audit && (!options->locales.empty() || options->strict)))
            return usage("--audit goes with --all, --locales and --strict with --audit",
                         "larkspin-widgets render --all --audit --locales en_US,de_DE --strict");
        // With --out-dir the pictures are drawn first, and any result of that other than Done
        // becomes Failed without auditing; without it the audit draws in memory only.
        if (options->all && options->audit) {
            if (!options->outDir.empty() && renderAll(context, *options, widgets) != Exit::Done)
                return Exit::Failed;
            return runLayoutAudit(
                context, {localeList(options->locales), options->strict},
                [&](auto& widget, ui::WidgetFamily family, ui::ColorScheme scheme) {
                    // Builds each audited picture with the default mode and direction, at the
                    // entry and place given.
                    return contentFor(widget, {widget.kind, family, scheme}, options->place,
                                      options->entry)
                        .tree;
                });
        }
        if (options->all) {
            if (options->outDir.empty())
                return usage("--all needs --out-dir",
                             "larkspin-widgets render --all --out-dir pictures");
            if (!options->kind.empty() || options->tree || !options->out.empty())
                return usage("--all draws every widget; it takes no KIND, --tree or --out",
                             "larkspin-widgets render --all --out-dir pictures");
            Exit drawn = renderAll(context, *options, widgets);
            // The comparison runs only after every picture and the index were written.
            if (drawn != Exit::Done || options->compare.empty()) return drawn;
            return compareRendered(options->outDir, options->compare);
        }
        if (!options->compare.empty())
            return usage("--compare needs --all",
                         "larkspin-widgets render --all --out-dir new --compare old");
        if (options->kind.empty())
            return usage("which widget?",
                         "larkspin-widgets render today --family small --out today.png");
        // Resolves the kind given on the line; an unknown one has already been reported when this
        // is empty.
        auto kind = checkWidgetOptions("render", *options);
        if (!kind) return Exit::Usage;
        auto family = ui::widgetFamilyNamed(options->family);
        if (!family)
            return usage("which family? --family is missing",
                         "larkspin-widgets render " + options->kind + " --family small ...");
        // The scheme was checked above, so this lookup has a value, with light as the default.
        auto scheme = ui::colorSchemeNamed(options->scheme.empty() ? "light" : options->scheme);
        const platform::WidgetConfiguration* widget = widgetOfKind(widgets, kindString(*kind));
        if (!widget)
            return usage("no such widget in the bundle: " + options->kind, widgetKindChoices());
        if (!widget->supports(*family))
            return usage(options->kind + " is not offered at " + options->family,
                         "the gallery command lists each widget's families");
        // --out-dir counts too, since a single picture never writes a folder.
        if (options->tree && (!options->out.empty() || !options->outDir.empty()))
            return usage("--tree and --out exclude each other: --tree prints the view tree as "
                         "JSON, --out draws the picture",
                         "give one of them: larkspin-widgets render " + options->kind +
                             " --family " + options->family + " --tree");
        // Raw PNG bytes are refused on a terminal before anything is drawn.
        if (options->out == "-" && outputIsTerminal())
            return usage("--out - writes the picture's bytes, and standard output is a terminal",
                         "send them to a file or a program: --out - > " + options->kind +
                             ".png, or --out " + options->kind + ".png");
        auto mode = modeOf(options->motion);
        if (!mode) return Exit::Usage;
        // Motion hands the whole picture to renderMotion, so none of the output checks below apply
        // to it.
        if (wantsMotion(options->motion))
            return renderMotion(context,
                                {*widget, *family, *scheme, *mode, options->place, options->entry,
                                 options->scale, options->out, options->outDir, context.direction},
                                options->motion);
        // The suffix test is exact and case-sensitive: "shot.PNG" is neither and is refused below.
        bool svg =
            options->out.size() >= 4 && options->out.substr(options->out.size() - 4) == ".svg";
        bool png =
            options->out.size() >= 4 && options->out.substr(options->out.size() - 4) == ".png";
        bool toStdout = options->out == "-";
        if (!options->tree && options->out.empty())
            return usage("nothing to make: give --out or --tree",
                         "--out " + options->kind +
                             ".png, --out - for a PNG on stdout, or --tree "
                             "for the view tree as JSON");
        if (!options->tree && !svg && !png && !toStdout)
            return usage("--out: " + inQuotes(options->out) + " is not a .png or .svg file",
                         "--out " + options->kind + ".png");

        Shot shot{widget->kind, *family, *scheme, *mode, context.direction};
        Content content = contentFor(*widget, shot, options->place, options->entry);
        // For a 2-entry timeline and --entry 4 this says it has 2, with entry 0 as the hint.
        if (!content.tree)
            return usage("entry " + std::to_string(options->entry) +
                             " is not in the timeline (it has " + std::to_string(content.entries) +
                             ")",
                         "--entry 0");
        // The tree is printed as built, without drawing, so no renderer is made.
        if (options->tree) {
            std::cout << ui::treeJson(*content.tree, true) << "\n";
            return Exit::Done;
        }
        ui::WidgetRenderer renderer({}, context.locality.formats->locale());
        ui::WidgetPicture picture = renderer.render(content.tree, shot.environment());
        // Nothing but the bytes goes to stdout; a failed write or flush leaves the stream bad and
        // gives Failed.
        if (toStdout) {
            // The picture is the answer: nothing else may go to stdout with it.
            std::string bytes = renderer.png(picture, options->scale);
            std::cout.write(bytes.data(), std::streamsize(bytes.size()));
            std::cout.flush();
            return std::cout ? Exit::Done : Exit::Failed;
        }
        if (!options->out.empty()) {
            // The file's suffix chooses the format, and the scale applies only to PNG.
            std::string bytes = svg ? renderer.svg(picture) : renderer.png(picture, options->scale);
            if (!writeFile(options->out, bytes)) return Exit::Failed;
        }
        // The summary is printed only after the file was written, giving the drawn size and the
        // hit regions.
        std::cout << jsonText([&](auto& w) {
            w.object([&] {
                w.member("kind", widget->kind);
                w.member("family", ui::name(*family));
                w.member("scheme", ui::name(*scheme));
                w.member("mode", ui::name(*mode));
                w.member("entry", options->entry);
                writeSize(w, picture.size);
                writeRegions(w, picture.hitRegions);
                if (!options->out.empty()) w.member("file", options->out);
            });
        }) << "\n";
        return Exit::Done;
    };
    // Cairo failing to make or write a picture ends the command with a reason, not a crash.
    return [draw](Context& context) {
        // Only DrawingError is caught; any other exception passes through unchanged.
        try {
            return draw(context);
        } catch (const ui::DrawingError& error) {
            std::cerr << "error: render: " << error.what() << "\n";
            return Exit::Failed;
        }
    };
}
