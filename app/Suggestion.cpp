#include "Suggestion.h"

#include <algorithm>

namespace {

// Edit distance where swapping two neighbours counts as one edit (optimal string alignment):
// "tiemline" is one slip from "timeline", as people mistype. CLI11 offers no suggestions, and the
// lists are a dozen words, so a small table is all it takes.
std::size_t distance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return result;
}

} // namespace

std::optional<std::string> closestWord(std::string_view word,
                                       const std::vector<std::string>& candidates) {
    std::string typed = lower(word);
    std::optional<std::string> best;
    std::size_t bestDistance = 0;
    for (const std::string& candidate : candidates) {
        std::size_t d = distance(typed, lower(candidate));
        // A cut-short word ("--fam" for "--family") is as good as one slip.
        if (candidate.size() > typed.size() && lower(candidate).starts_with(typed) &&
            typed.find_first_not_of('-') != std::string::npos && typed.size() >= 3)
            d = std::min<std::size_t>(d, 1);
        if (!best || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    // Up to one slip in three letters, at least one, at most three.
    std::size_t letters = typed.size() - std::min(typed.find_first_not_of('-'), typed.size());
    std::size_t allowed = std::clamp<std::size_t>(letters / 3, 1, 3);
    if (!best || bestDistance == 0 || bestDistance > allowed) return std::nullopt;
    return best;
}

std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates,
                       std::string_view otherwise) {
    if (auto closest = closestWord(word, candidates)) return "did you mean '" + *closest + "'?";
    return std::string(otherwise);
}
