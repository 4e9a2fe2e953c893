#include "cli/Suggestion.h"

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

namespace {

// How far a candidate is from what was typed; a cut-short word ("--fam" for "--family") is as
// good as one slip.
std::size_t slips(const std::string& typed, std::string_view candidate) {
    std::string wanted = lower(candidate);
    std::size_t d = distance(typed, wanted);
    if (wanted.size() > typed.size() && wanted.starts_with(typed) &&
        typed.find_first_not_of('-') != std::string::npos && typed.size() >= 3)
        d = std::min<std::size_t>(d, 1);
    return d;
}

// Up to one slip in three letters, at least one, at most three.
std::size_t allowedSlips(const std::string& typed) {
    std::size_t letters = typed.size() - std::min(typed.find_first_not_of('-'), typed.size());
    return std::clamp<std::size_t>(letters / 3, 1, 3);
}

} // namespace

std::vector<std::string>
closestWords(std::string_view word, const std::vector<std::string>& candidates, std::size_t most) {
    std::string typed = lower(word);
    std::size_t allowed = allowedSlips(typed);
    std::vector<std::pair<std::size_t, std::string>> close;
    for (const std::string& candidate : candidates) {
        std::size_t d = slips(typed, candidate);
        if (d > 0 && d <= allowed) close.emplace_back(d, candidate);
    }
    std::stable_sort(close.begin(), close.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> words;
    for (auto& [d, candidate] : close) {
        if (words.size() == most) break;
        if (std::find(words.begin(), words.end(), candidate) == words.end())
            words.push_back(std::move(candidate));
    }
    return words;
}

std::optional<std::string> closestWord(std::string_view word,
                                       const std::vector<std::string>& candidates) {
    // The single closest, or none when an exact match says the word was not mistyped at all.
    std::string typed = lower(word);
    for (const std::string& candidate : candidates)
        if (lower(candidate) == typed) return std::nullopt;
    auto words = closestWords(word, candidates, 1);
    if (words.empty()) return std::nullopt;
    return words.front();
}

std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates,
                       std::string_view otherwise) {
    if (auto closest = closestWord(word, candidates)) return "did you mean '" + *closest + "'?";
    return std::string(otherwise);
}
