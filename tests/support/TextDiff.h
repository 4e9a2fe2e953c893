#pragma once
// A unified diff of two texts, for the failure messages of golden tests. The diff is written here
// (a longest common subsequence of lines, three lines of context) so that a failure reads the same
// on every machine, whatever diff tool it has.
#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace larkspin::testing {

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// "--- from", "+++ to", then hunks of "@@ -a,b +c,d @@" with " ", "-" and "+" lines.
inline std::string unifiedDiff(const std::string& from, const std::string& to,
                               const std::string& fromName, const std::string& toName,
                               std::size_t context = 3) {
    const std::vector<std::string> a = linesOf(from), b = linesOf(to);
    const std::size_t n = a.size(), m = b.size();
    // common[i][j]: the longest common subsequence of a[i..] and b[j..].
    std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
    struct Step {
        char kind; // ' ', '-' or '+'
        std::size_t i, j;
    };
    std::vector<Step> steps;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j])
            steps.push_back({' ', i++, j++});
        else if (j < m && (i == n || common[i][j + 1] > common[i + 1][j])) // removals first
            steps.push_back({'+', i, j++});
        else
            steps.push_back({'-', i++, j});
    }

    std::string out = "--- " + fromName + "\n+++ " + toName + "\n";
    std::size_t k = 0;
    while (k < steps.size()) {
        if (steps[k].kind == ' ') {
            ++k;
            continue;
        }
        // A hunk takes in every later change with at most twice the context between them.
        std::size_t last = k;
        for (std::size_t s = k + 1; s < steps.size() && s - last - 1 <= 2 * context; ++s)
            if (steps[s].kind != ' ') last = s;
        const std::size_t start = k >= context ? k - context : 0;
        const std::size_t end = std::min(steps.size(), last + 1 + context);
        std::size_t fromCount = 0, toCount = 0;
        for (std::size_t s = start; s < end; ++s) {
            fromCount += steps[s].kind != '+';
            toCount += steps[s].kind != '-';
        }
        out += "@@ -" + std::to_string(steps[start].i + (fromCount ? 1 : 0)) + "," +
               std::to_string(fromCount) + " +" +
               std::to_string(steps[start].j + (toCount ? 1 : 0)) + "," + std::to_string(toCount) +
               " @@\n";
        for (std::size_t s = start; s < end; ++s)
            out += steps[s].kind + (steps[s].kind == '+' ? b[steps[s].j] : a[steps[s].i]) + "\n";
        k = end;
    }
    return out;
}

} // namespace larkspin::testing
