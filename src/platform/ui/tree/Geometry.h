#pragma once
#include <cstdint>

namespace platform::ui {

// Where a child sits inside the room its parent gives it, along one axis or both.
enum class HorizontalAlignment : std::uint8_t { leading, center, trailing };
enum class VerticalAlignment : std::uint8_t { top, center, bottom, firstTextBaseline };

struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    static constexpr Alignment center() { return {}; }
    static constexpr Alignment leading() {
        return {HorizontalAlignment::leading, VerticalAlignment::center};
    }
    static constexpr Alignment trailing() {
        return {HorizontalAlignment::trailing, VerticalAlignment::center};
    }
    static constexpr Alignment top() {
        return {HorizontalAlignment::center, VerticalAlignment::top};
    }
    static constexpr Alignment bottom() {
        return {HorizontalAlignment::center, VerticalAlignment::bottom};
    }
    static constexpr Alignment topLeading() {
        return {HorizontalAlignment::leading, VerticalAlignment::top};
    }
    static constexpr Alignment topTrailing() {
        return {HorizontalAlignment::trailing, VerticalAlignment::top};
    }
    static constexpr Alignment bottomLeading() {
        return {HorizontalAlignment::leading, VerticalAlignment::bottom};
    }
    static constexpr Alignment bottomTrailing() {
        return {HorizontalAlignment::trailing, VerticalAlignment::bottom};
    }

    friend constexpr bool operator==(Alignment, Alignment) = default;
};

// How wrapped lines of one text line up with each other.
enum class TextAlignment : std::uint8_t { leading, center, trailing };

// A set of edges, as the padding modifier takes it.
struct Edges {
    enum : std::uint8_t { top = 1, leading = 2, bottom = 4, trailing = 8 };
    std::uint8_t set = top | leading | bottom | trailing;

    static constexpr Edges all() { return {}; }
    static constexpr Edges only(std::uint8_t edges) { return Edges{edges}; }
    static constexpr Edges horizontal() { return Edges{leading | trailing}; }
    static constexpr Edges vertical() { return Edges{top | bottom}; }
    constexpr bool has(std::uint8_t edge) const { return (set & edge) != 0; }

    friend constexpr bool operator==(Edges, Edges) = default;
};

const char* name(HorizontalAlignment);
const char* name(VerticalAlignment);
const char* name(Alignment);
const char* name(TextAlignment);

} // namespace platform::ui
