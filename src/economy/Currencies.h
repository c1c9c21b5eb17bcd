#pragma once

#include <cstdint>

namespace ashvale {

// The wallet of currencies. For now only its tuning values, written once by the global-variables
// load (Globals::Init); 0 until then.
class Currencies {
 public:
  static inline std::int32_t k_energyCostInPremium = 0;
  static inline std::int32_t _k_energyEveryNSeconds = 0;
  static inline std::int32_t k_lifeCostPerEachInPremium = 0;
  static inline std::int32_t k_lifeCostToRefill = 0;
  static inline std::int32_t k_lifeEveryNSeconds = 0;
  static inline std::int32_t k_Booster_Initial_Value_Shovel = 0;
  static inline std::int32_t k_Booster_Initial_Value_Bomb = 0;
  static inline std::int32_t k_Booster_Initial_Value_Swapper = 0;
  static inline std::int32_t k_PremiumCostShovel = 0;
  static inline std::int32_t k_PremiumCostBomb = 0;
  static inline std::int32_t k_PremiumCostSwapper = 0;
  static inline std::int32_t k_PremiumCostBundleShovel = 0;
  static inline std::int32_t k_PremiumCostBundleBomb = 0;
  static inline std::int32_t k_PremiumCostBundleSwapper = 0;
  static inline std::int32_t k_ShovelBundleSize = 0;
  static inline std::int32_t k_BombBundleSize = 0;
  static inline std::int32_t k_SwapperBundleSize = 0;
};

}  // namespace ashvale
