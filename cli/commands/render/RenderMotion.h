#pragma once
// The render command's pictures beyond one still: the move between two entries, the other
// rendering modes, and the contact sheet of a whole timeline.
#include "cli/Context.h"
#include "cli/Exit.h"
#include "platform/host/WidgetConfiguration.h"
#include "platform/ui/tree/Environment.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

struct MotionOptions {
    std::optional<int> toEntry;
    std::optional<double> progress;
    std::optional<int> frames;
    bool timeline = false;
    std::string mode = "fullColor";
    std::string modes; // "all": --all adds the accented and vibrant pictures
};

void addMotionOptions(CLI::App& sub, MotionOptions& options);

// What the still render was asked for, handed on.
struct MotionRequest {
    const platform::WidgetConfiguration& widget;
    platform::ui::WidgetFamily family;
    platform::ui::ColorScheme scheme;
    platform::ui::WidgetRenderingMode mode;
    std::optional<std::string> place;
    int entry = 0;
    double scale = 2;
    std::string out;
    std::string outDir;
    platform::ui::LayoutDirection direction = platform::ui::LayoutDirection::leftToRight;
};

// Whether the line asks for a transition or a sheet rather than a still.
bool wantsMotion(const MotionOptions& options);
Exit renderMotion(Context& context, const MotionRequest& request, const MotionOptions& options);

// The rendering mode of --mode; none (after a one-line reason) when it names none.
std::optional<platform::ui::WidgetRenderingMode> modeOf(const MotionOptions& options);
// The modes --all draws: full colour, and with --modes all the others too; none when --modes
// names something else.
std::optional<std::vector<platform::ui::WidgetRenderingMode>> modesOfAll(const MotionOptions&);
// Light and dark in each of the modes, full colour first.
std::vector<std::pair<platform::ui::ColorScheme, platform::ui::WidgetRenderingMode>>
appearances(const std::vector<platform::ui::WidgetRenderingMode>& modes);
// "" for full colour (the file names --all always had), else "-accented" or "-vibrant".
std::string modeSuffix(platform::ui::WidgetRenderingMode mode);
