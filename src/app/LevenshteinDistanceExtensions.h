#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace ashvale {

// Whether a text comparison tells upper and lower case apart.
enum class CaseSensitivity { Ignore, Respect };

// Edit distances between device-component names.
class LevenshteinDistanceExtensions {
 public:
  // The largest distance that the best-match search accepts.
  static constexpr int MATCH_SCORE_THRESHOLD = 10;

  // The optimal-string-alignment distance (adjacent transpositions count as one edit) over UTF-16
  // code units of the two UTF-8 texts; -1 when either text is empty or only white space. With
  // CaseSensitivity::Ignore both texts are lower-cased first.
  static int LevenshteinDistance(std::string_view a, std::string_view b, CaseSensitivity caseSensitive);

  // The smallest element; the largest int for an empty list, the smallest int for no list.
  static int FindMinimum(std::span<const int> list);
  static int FindMinimum(const std::vector<int>* list);
};

}  // namespace ashvale
