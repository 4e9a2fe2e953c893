/*
 * Turns a display list into text, one line per item, by visiting each item with Line, which writes
 * into one shared string. Shapes, colours, fonts and quoted texts are each formatted by a small
 * helper. Line keeps a depth that each clip or layer raises and its end lowers, so the items
 * between them are indented two spaces per level.
 */
#include "platform/ui/render/TextPlayer.h"

#include "platform/ui/layout/GeometryText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::ui {

namespace {

std::string colourText(RGBA c) {
    // Clamped to 0 to 1 before scaling, then rounded to nearest: 0.5 gives lround(127.5) = 128,
    // written as 80, and -0.2 gives 00.
    auto byte = [](double v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    // The "#", eight hex digits and the terminator fit in 16 bytes.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b),
                  byte(c.a));
    return buffer;
}

std::string shapeText(const ShapePath& shape) {
    std::string out;
    switch (shape.kind) {
    case ShapePath::Kind::rectangle:
        out = "rectangle ";
        break;
    case ShapePath::Kind::roundedRectangle:
        out = "roundedRectangle r" + pointsText(shape.cornerRadius) + " ";
        break;
    case ShapePath::Kind::capsule:
        out = "capsule ";
        break;
    }
    // Only rounded shapes have corners that can be circular, so rectangles never get the word;
    // continuous corners are the unmarked case.
    if (shape.kind != ShapePath::Kind::rectangle && !shape.continuous) out += "circular ";
    return out + rectText(shape.rect);
}

// Texts are quoted with their quotes, backslashes and line breaks escaped, so one stays one line.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Quotes and backslashes get a backslash in front, and a line break becomes backslash n, so
    // a"b followed by a line break and c becomes "a\"b\nc". Other characters pass unchanged.
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string fontText(double size, Weight weight) {
    return pointsText(size) + "pt " + name(weight);
}

// Visitor for std::visit over display items. It holds a reference to the output, so it must not
// outlive that string.
struct Line {
    std::string& out;
    int depth = 0;

    void operator()(const FillShape& f) {
        write("fill " + shapeText(f.shape) + " " + colourText(f.color));
    }
    void operator()(const StrokeShapeBorder& s) {
        write("stroke " + shapeText(s.shape) + " width " + pointsText(s.lineWidth) + " " +
              colourText(s.color));
    }
    void operator()(const DrawText& t) {
        std::string line = "text " + rectText(t.frame) + " " + fontText(t.size, t.weight);
        if (t.tabularDigits) line += " tabular";
        // Optional parts appear only when set, and leading alignment is left out, so the usual
        // case stays short.
        if (t.wrapWidth) line += " wrap " + pointsText(*t.wrapWidth);
        if (t.maxLines) line += " lines " + std::to_string(*t.maxLines);
        if (t.alignment != TextAlignment::leading) line += std::string(" ") + name(t.alignment);
        write(line + " " + colourText(t.color) + " " + quoted(t.text));
    }
    void operator()(const DrawSymbol& s) {
        write("symbol " + rectText(s.frame) + " " + fontText(s.size, s.weight) + " " +
              colourText(s.color) + " " + quoted(s.symbol) + (s.mirrored ? " mirrored" : ""));
    }
    void operator()(const PushClip& c) {
        write("clip " + shapeText(c.shape));
        // The clip's own line is written at the outer depth; only the items after it are indented.
        ++depth;
    }
    void operator()(const PopClip&) {
        // Depth stops at zero, so an end without a start does not turn negative. It is lowered
        // before writing, so the end line lines up with its start.
        depth = std::max(0, depth - 1);
        write("end clip");
    }
    void operator()(const PushLayer& l) {
        std::string line = "layer " + rectText(l.bounds) + " opacity " + pointsText(l.opacity);
        // A scale of 1 is left out.
        if (l.scale != 1) line += " scale " + pointsText(l.scale);
        write(line);
        ++depth;
    }
    void operator()(const PopLayer&) {
        depth = std::max(0, depth - 1);
        write("end layer");
    }

    void write(const std::string& line) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += line;
        out += '\n';
    }
};

} // namespace

std::string playText(const DisplayList& list) {
    // The first line gives the list's size, before any item.
    std::string out =
        "size " + pointsText(list.size.width) + " x " + pointsText(list.size.height) + "\n";
    Line line{out};
    for (const DisplayItem& item : list.items)
        std::visit(line, item);
    return out;
}

} // namespace platform::ui
