/*
 * Registers the render command's motion options and turns their text into rendering modes,
 * file-name suffixes and light/dark pairs. modeOf and modesOfAll print an error and a hint to
 * stderr themselves and return none when the text names nothing they know, so a caller only has to
 * test the result. appearances and modeSuffix then shape the pictures drawn for --all.
 */
#include "cli/commands/render/RenderMotion.h"

#include <iostream>

namespace ui = platform::ui;

void addMotionOptions(CLI::App& sub, MotionOptions& options) {
    sub.add_option("--mode", options.mode, "fullColor, accented or vibrant (default fullColor)")
        ->type_name("fullColor|accented|vibrant");
    sub.add_option("--modes", options.modes,
                   "With --all: 'all' adds the accented and vibrant modes")
        ->type_name("all");
    sub.add_option("--to-entry", options.toEntry, "Draw the transition from --entry to this entry");
    sub.add_option("--progress", options.progress,
                   "With --to-entry: the moment of the transition, 0 to 1");
    sub.add_option("--frames", options.frames,
                   "With --to-entry: write this many frames into --out-dir");
    sub.add_flag("--timeline", options.timeline,
                 "A contact sheet of every entry of the timeline, with dates and causes");
}

// Any one of these four asks for motion; --mode and --modes on their own do not, so with only
// those set the still render goes on.
bool wantsMotion(const MotionOptions& options) {
    return options.toEntry || options.timeline || options.progress || options.frames;
}

std::optional<ui::WidgetRenderingMode> modeOf(const MotionOptions& options) {
    auto mode = ui::widgetRenderingModeNamed(options.mode);
    if (!mode)
        std::cerr << "error: render: --mode must be fullColor, accented or vibrant\n"
                  << "hint: --mode vibrant\n";
    return mode;
}

std::optional<std::vector<ui::WidgetRenderingMode>> modesOfAll(const MotionOptions& options) {
    // An empty --modes, its default, keeps --all to the full-colour pictures alone; any other text
    // but the exact word "all" is refused below.
    if (options.modes.empty()) return std::vector{ui::WidgetRenderingMode::fullColor};
    if (options.modes == "all")
        return std::vector{ui::WidgetRenderingMode::fullColor, ui::WidgetRenderingMode::accented,
                           ui::WidgetRenderingMode::vibrant};
    std::cerr << "error: render: --modes takes only 'all'\nhint: --all --modes all\n";
    return std::nullopt;
}

std::string modeSuffix(ui::WidgetRenderingMode mode) {
    return mode == ui::WidgetRenderingMode::fullColor ? "" : std::string("-") + ui::name(mode);
}

std::vector<std::pair<ui::ColorScheme, ui::WidgetRenderingMode>>
appearances(const std::vector<ui::WidgetRenderingMode>& modes) {
    std::vector<std::pair<ui::ColorScheme, ui::WidgetRenderingMode>> all;
    // Modes outer, schemes inner: for {fullColor, accented} the order is fullColor-light,
    // fullColor-dark, accented-light, accented-dark, so one mode always gives two pairs.
    for (ui::WidgetRenderingMode mode : modes)
        for (ui::ColorScheme scheme : {ui::ColorScheme::light, ui::ColorScheme::dark})
            all.emplace_back(scheme, mode);
    return all;
}
