// Tables for people fit the terminal: the widest columns give way, cut texts end in "…", and
// columns that fit are left whole.
#include "output/PeopleTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

std::size_t characters(const std::string& line) {
    return std::size_t(std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::vector<std::string> lines(const PeopleTable& table, std::size_t width) {
    std::ostringstream out;
    table.print(out, width);
    std::vector<std::string> result;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

PeopleTable timelineLike() {
    PeopleTable table({"#", "from", "rows"});
    table.add({"0", "12 Dec 09:00", "Pay the rent, Call the dentist about the crown, Buy milk"});
    table.add({"1", "12 Dec 10:30", "Für Größe ü"});
    return table;
}

TEST(PeopleTable, FitsTheWidthByCuttingTheWidestColumn) {
    for (std::size_t width : {80u, 40u, 30u}) {
        auto printed = lines(timelineLike(), width);
        ASSERT_EQ(printed.size(), 3u);
        for (const std::string& line : printed)
            EXPECT_LE(characters(line), width) << line;
        // The narrow columns are whole; the long texts are cut and say so.
        EXPECT_EQ(printed[1].substr(0, 17), "0  12 Dec 09:00  ");
        EXPECT_EQ(printed[1].ends_with("…"), width < 80) << printed[1];
    }
    EXPECT_EQ(lines(timelineLike(), 30)[2], "1  12 Dec 10:30  Für Größe ü");
}

TEST(PeopleTable, UnlimitedOrTooNarrowKeepsEveryColumnReadable) {
    auto whole = lines(timelineLike(), 0);
    EXPECT_NE(whole[1].find("Buy milk"), std::string::npos);
    // Narrower than the columns can give: each keeps its header and a few characters.
    auto narrow = lines(timelineLike(), 10);
    EXPECT_EQ(narrow[0], "#  from    rows");
    EXPECT_EQ(narrow[1], "0  12 De…  Pay t…");
}

} // namespace
