// Did-you-mean: the closest candidates within the slips allowed for the word's length.
#include "cli/Suggestion.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

TEST(Suggestion, OffersTheClosestCandidatesFirst) {
    const Words ids = {"r-dentist", "r-rent", "r-milk", "r-dentists", "r-notes"};
    struct Case {
        const char* typed;
        std::size_t most;
        Words offered;
    };
    for (const Case& c : std::vector<Case>{
             {"r-dentst", 3, {"r-dentist", "r-dentists"}}, // one slip, then two
             {"r-dentst", 1, {"r-dentist"}},
             {"R-RENT", 3, {}},         // the same word in other letters' case: no slip to offer
             {"r-rnet", 3, {"r-rent"}}, // two neighbours swapped count as one slip
             {"zzz", 3, {}},            // nothing close
             {"", 3, {}},
         })
        EXPECT_EQ(closestWords(c.typed, ids, c.most), c.offered) << c.typed;
    EXPECT_EQ(closestWord("timelin", {"timeline", "entry"}), "timeline");
    EXPECT_EQ(closestWord("--fam", {"--family", "--folder"}), "--family"); // cut short
    EXPECT_FALSE(closestWord("timeline", {"timeline"}));
}

} // namespace
