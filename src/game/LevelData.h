#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/RangeI.h"

namespace ashvale {

// The static data of one level. For now only the tuning values shared by all levels, written once by
// the global-variables load (Globals::Init); empty or 0 until then.
class LevelData {
 public:
  static inline float k_goodTimeMultForDefaultBestTime = 0.0f;
  static inline std::optional<std::string> k_levelProgressReward2;
  static inline std::optional<std::string> k_levelProgressReward3;
  static inline std::int32_t k_baseWinsToReward1 = 0;
  static inline std::int32_t k_baseWinsToReward2 = 0;
  static inline std::int32_t k_baseWinsToReward3 = 0;
  static inline std::int32_t k_winRequirementIncrement = 0;
  static inline std::optional<RangeI> k_countRangePerNormalFreeItem;
  static inline float k_chanceOfFreeEggChest = 0.0f;
  static inline float k_chanceOfFreeEggVaultInsteadOfChest = 0.0f;
};

}  // namespace ashvale
