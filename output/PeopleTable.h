#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// Columns of text lined up for reading on a terminal: a header row, then the rows.
class PeopleTable {
public:
    explicit PeopleTable(std::vector<std::string> header) : rows_{std::move(header)} {}
    void add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
    // Lined up within `width` characters (0: as wide as the texts): the widest columns give way
    // first, their texts cut with "…".
    void print(std::ostream& out, std::size_t width = 0) const;

private:
    std::vector<std::vector<std::string>> rows_;
};

// The characters a line for people may hold: COLUMNS when set, else the terminal's width on
// standard output, else 80.
std::size_t terminalWidth();
