/*
 * Turns names and memory sizes into scores, and scores into tiers. A name is looked up exactly
 * first, then by the smallest edit distance within a threshold, and otherwise gets the score for
 * unknown parts. Memory follows a step table instead, and GetCoarseGrading maps a score from
 * either path to a tier.
 */
#include "app/TierBasedTuningUtility.h"

#include <limits>
#include <vector>

#include "app/LevenshteinDistanceExtensions.h"
#include "core/TextFormat.h"

namespace ashvale {

std::string FormatText(CoarseTier tier) {
  switch (tier) {
    case CoarseTier::Destitute:
      return "Destitute";
    case CoarseTier::Low:
      return "Low";
    case CoarseTier::Medium:
      return "Medium";
    case CoarseTier::High:
      return "High";
    case CoarseTier::Ultra:
      return "Ultra";
  }
  // Reached only by a value outside the named tiers, which is then shown as its number.
  return std::to_string(static_cast<std::int32_t>(tier));
}

std::string FormatText(MatchingType type) {
  switch (type) {
    case MatchingType::Original:
      return "Original";
    case MatchingType::Fuzzy:
      return "Fuzzy";
    case MatchingType::None:
      return "None";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

std::string FormatText(const MatchingResult& result) {
  return TextFormat::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}", "MatchingType", FormatText(result.MatchingType),
                            "Original", result.Original, "MatchedWith", result.MatchedWith, "LevenshteinScore",
                            result.LevenshteinScore);
}

MatchingResult TierBasedTuningUtility::TryGetScoreWithBestMatchingName(
    std::string_view name, const TierBasedTuningReference::NameTable& table) {
  const std::string key(name);
  if (const auto* row = table.Find(key)) {
    return {MatchingType::Original, key, key, 0, row->Score};
  }
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(table.Count()));
  for (const auto& entry : table) names.push_back(entry.first);
  int distance = 0;
  // When no candidate is close enough, GetBestMatch returns the name itself. The exact lookup has
  // already missed it, so the Find below misses too and the result is None.
  const std::string best = GetBestMatch(name, names, distance);
  if (const auto* row = table.Find(best)) {
    return {MatchingType::Fuzzy, key, best, distance, row->Score};
  }
  return {MatchingType::None, key, key, MatchingResult::kNoMatchDistance, SCORE_IF_UNKNOWN};
}

bool TierBasedTuningUtility::TryGetMemoryScore(int memoryInMB, int& score) {
  return TryGetMemoryScore(memoryInMB, score, TierBasedTuningReference::MemoryScores());
}

bool TierBasedTuningUtility::TryGetMemoryScore(int memoryInMB, int& score,
                                               const UberDictionary<int, TierBasedTuningDataMemoryHeuristic>& table) {
  // -1 marks that no row has been seen. The first row's score is taken before its size is
  // compared, so 512 MB still gets 25 from the 1024 row. An empty table leaves -1, and the return
  // value is true either way.
  score = -1;
  for (const auto& entry : table) {
    const TierBasedTuningDataMemoryHeuristic& row = entry.second;
    if (score == -1) score = row.Score;
    // An equal size passes: 6144 MB gets 90, while 6143 MB stops here and keeps 80.
    if (memoryInMB < row.SizeInMB) break;
    score = row.Score;
  }
  return true;
}

CoarseTier TierBasedTuningUtility::GetCoarseGrading(int score) {
  // The limits are tested from the top, so the first one reached decides: 100 is Ultra and 99 is
  // High. Negative scores fall through to Destitute.
  if (score >= 100) return CoarseTier::Ultra;
  if (score >= 75) return CoarseTier::High;
  if (score >= 50) return CoarseTier::Medium;
  if (score >= 25) return CoarseTier::Low;
  return CoarseTier::Destitute;
}

std::string TierBasedTuningUtility::GetBestMatch(std::string_view toMatch, std::span<const std::string> candidates,
                                                 int& bestScore) {
  // The largest int lets the first accepted candidate win, and it stays in bestScore when none is
  // accepted.
  bestScore = std::numeric_limits<int>::max();
  std::string result(toMatch);
  for (const std::string& candidate : candidates) {
    const int distance =
        LevenshteinDistanceExtensions::LevenshteinDistance(candidate, toMatch, CaseSensitivity::Ignore);
    // -1: one of the texts is blank, so nothing was compared.
    if (distance < 0 || distance > LevenshteinDistanceExtensions::MATCH_SCORE_THRESHOLD) continue;
    // Strictly smaller, so on a tie the earlier candidate is kept.
    if (distance < bestScore) {
      bestScore = distance;
      result = candidate;
    }
  }
  return result;
}

}  // namespace ashvale
