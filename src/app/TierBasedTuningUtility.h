#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/TierBasedTuningReference.h"

namespace ashvale {

// The coarse grade of a device component.
enum class CoarseTier : std::int32_t { Destitute = 0, Low = 1, Medium = 2, High = 3, Ultra = 4 };
std::string FormatText(CoarseTier tier);

// How a component name was found in a reference table.
enum class MatchingType : std::int32_t {
  Original = 0,  // the name is a key of the table
  Fuzzy = 1,     // a table name within the distance threshold was taken
  None = 2,      // nothing matched
};
std::string FormatText(MatchingType type);

struct MatchingResult {
  static constexpr int kNoMatchDistance = 999;

  ashvale::MatchingType MatchingType = ashvale::MatchingType::None;
  std::string Original;     // the name that was looked up
  std::string MatchedWith;  // the table name used, or the looked-up name for Original and None
  int LevenshteinScore = kNoMatchDistance;
  int ComponentScore = 0;  // the fine score
};
// "MatchingType: Fuzzy, Original: ..., MatchedWith: ..., LevenshteinScore: 1" (no component score).
std::string FormatText(const MatchingResult& result);

// Grading of device components against the reference tables.
class TierBasedTuningUtility {
 public:
  // The fine score of a name that matches nothing.
  static constexpr int SCORE_IF_UNKNOWN = 100;

  // The exact row, else the best row within the distance threshold, else no match with score 100.
  static MatchingResult TryGetScoreWithBestMatchingName(std::string_view name,
                                                        const TierBasedTuningReference::NameTable& table);
  // The score of the last row whose size is at most the memory (the first row's below the smallest
  // size); -1 for an empty table. Always true.
  static bool TryGetMemoryScore(int memoryInMB, int& score);
  static bool TryGetMemoryScore(int memoryInMB, int& score,
                                const UberDictionary<int, TierBasedTuningDataMemoryHeuristic>& table);
  static CoarseTier GetCoarseGrading(int score);
  // The first candidate at the smallest case-blind distance no greater than the threshold; toMatch
  // itself (and bestScore the largest int) when there is none. A distance that cannot be computed
  // (a blank text) is no match.
  static std::string GetBestMatch(std::string_view toMatch, std::span<const std::string> candidates, int& bestScore);
};

}  // namespace ashvale
