#include "output/PeopleTable.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr std::size_t gap = 2;
// Columns are cut to this first, then, where the line is still too long, to `narrowest`; a
// column's header is kept whole where it is wider.
constexpr std::size_t roomy = 16;
constexpr std::size_t narrowest = 6;

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters, not bytes, so that a row with "ü" or "–" lines up with the others.
std::size_t width(std::string_view text) {
    return std::size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return !continuationByte(c); }));
}

// The text in at most `most` characters, ending in "…" when cut.
std::string cut(const std::string& text, std::size_t most) {
    if (width(text) <= most) return text;
    std::size_t keep = most > 0 ? most - 1 : 0, characters = 0, end = 0;
    while (end < text.size()) {
        if (!continuationByte(text[end]) && characters++ == keep) break;
        ++end;
    }
    return text.substr(0, end) + "…";
}

std::size_t lineWidth(const std::vector<std::size_t>& widths) {
    if (widths.empty()) return 0;
    return std::accumulate(widths.begin(), widths.end(), std::size_t(0)) +
           gap * (widths.size() - 1);
}

// Narrows the widest column that is still wider than its floor, one character at a time, until
// the line fits or every column is at its floor.
void narrow(std::vector<std::size_t>& widths, const std::vector<std::size_t>& floors,
            std::size_t most) {
    while (lineWidth(widths) > most) {
        std::size_t widest = widths.size();
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (widths[i] > floors[i] && (widest == widths.size() || widths[i] > widths[widest]))
                widest = i;
        if (widest == widths.size()) return;
        --widths[widest];
    }
}

} // namespace

void PeopleTable::print(std::ostream& out, std::size_t most) const {
    std::vector<std::size_t> widths;
    for (const auto& row : rows_) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], width(row[i]));
    }
    if (most > 0) {
        // Short columns (times, counts) stay whole while the long ones can give way; only then
        // does every column give way, down to a few characters and its header.
        for (std::size_t floor : {roomy, narrowest}) {
            std::vector<std::size_t> floors;
            for (std::size_t i = 0; i < widths.size(); ++i)
                floors.push_back(std::min(widths[i], std::max(floor, width(rows_.front()[i]))));
            narrow(widths, floors, most);
        }
    }
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            std::string text = cut(row[i], widths[i]);
            line += text;
            if (i + 1 < row.size()) line += std::string(widths[i] - width(text) + gap, ' ');
        }
        out << line << "\n";
    }
}

std::size_t terminalWidth() {
    if (const char* columns = std::getenv("COLUMNS")) {
        char* end = nullptr;
        long given = std::strtol(columns, &end, 10);
        if (end != columns && *end == '\0' && given > 0) return std::size_t(given);
    }
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}
