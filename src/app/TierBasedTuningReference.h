#pragma once

#include <string>

#include "app/TierBasedTuningData.h"
#include "core/UberDictionary.h"

namespace ashvale {

// The built-in reference tables of device components, built on first use and read-only afterwards.
// Iteration follows the order of the rows (CPU and GPU names from the highest score to the lowest);
// name keys compare exactly.
class TierBasedTuningReference {
 public:
  using NameTable = UberDictionary<std::string, TierBasedTuningDataHeuristic>;

  static const UberDictionary<std::string, TierBasedTuningDataIOS>& IOS();
  static const UberDictionary<std::string, TierBasedTuningDataAndroid>& Android();
  static const NameTable& CPUScores();
  static const NameTable& GPUScores();
  static const UberDictionary<int, TierBasedTuningDataMemoryHeuristic>& MemoryScores();
};

}  // namespace ashvale
