#pragma once
#include <optional>

namespace platform::ui {

struct Size {
    double width = 0, height = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

struct Point {
    double x = 0, y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    constexpr double maxX() const { return x + width; }
    constexpr double maxY() const { return y + height; }
    constexpr bool contains(Point p) const {
        return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY();
    }
    constexpr Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

// What a parent offers a child, per axis: a length (0 and infinity included), or none, which asks
// for the child's ideal length.
struct ProposedSize {
    std::optional<double> width, height;

    static constexpr ProposedSize unspecified() { return {}; }
    static constexpr ProposedSize of(Size s) { return {s.width, s.height}; }
    friend constexpr bool operator==(const ProposedSize&, const ProposedSize&) = default;
};

} // namespace platform::ui
