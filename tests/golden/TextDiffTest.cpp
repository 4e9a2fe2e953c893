/*
 * Checks the unified diff that golden failures print: the hunk headers, three context lines on
 * each side, merged hunks, and the output for identical and empty inputs.
 */
#include "support/TextDiff.h"

#include <gtest/gtest.h>

namespace larkspin::testing {
namespace {

TEST(UnifiedDiff, ShowsEachChangeWithThreeLinesAroundIt) {
    const std::string old = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n";
    const std::string now = "1\n2\n3\n4\nfive\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\nsixteen\n";
    EXPECT_EQ(unifiedDiff(old, now, "old", "new"),
              "--- old\n+++ new\n"
              "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"
              "@@ -13,3 +13,4 @@\n 13\n 14\n 15\n+sixteen\n");
    // Identical texts give only the two header lines and no hunk.
    EXPECT_EQ(unifiedDiff(old, old, "old", "new"), "--- old\n+++ new\n");
    // Changes closer than twice the context share one hunk.
    EXPECT_EQ(unifiedDiff("a\nb\nc\nd\n", "A\nb\nc\nD\n", "x", "y"),
              "--- x\n+++ y\n@@ -1,4 +1,4 @@\n-a\n+A\n b\n c\n-d\n+D\n");
    // An empty old text has no lines, so its side of the header reads 0,0.
    EXPECT_EQ(unifiedDiff("", "a\n", "x", "y"), "--- x\n+++ y\n@@ -0,0 +1,1 @@\n+a\n");
}

} // namespace
} // namespace larkspin::testing
