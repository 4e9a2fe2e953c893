#pragma once
#include <ostream>
#include <string>
#include <vector>

// Columns of text lined up for reading on a terminal: a header row, then the rows.
class PeopleTable {
public:
    explicit PeopleTable(std::vector<std::string> header) : rows_{std::move(header)} {}
    void add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
    void print(std::ostream& out) const;

private:
    std::vector<std::vector<std::string>> rows_;
};
