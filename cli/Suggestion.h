#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The candidate a mistyped word most likely meant ("timelin" -> "timeline", "--famly" ->
// "--family"), or none when no candidate is close enough to be worth saying.
std::optional<std::string> closestWord(std::string_view word,
                                       const std::vector<std::string>& candidates);

// Up to `most` candidates close enough to be worth saying, the closest first.
std::vector<std::string> closestWords(std::string_view word,
                                      const std::vector<std::string>& candidates, std::size_t most);

// "hint: did you mean 'X'?" text for a word, else `otherwise`.
std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates,
                       std::string_view otherwise);
