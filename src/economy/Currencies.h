#pragma once

#include <cstdint>
#include <optional>

#include "core/CurrencyID.h"
#include "core/TimeStamp.h"
#include "core/UberDictionary.h"

namespace ashvale {

// The wallet of currencies. For now its tuning values, written once by the global-variables load
// (Globals::Init; 0 until then), and the amounts a new game starts with; caps, credits, charges and
// the renewable currencies come with the economy.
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

  // Gems a new player starts with unless the settings context holds "sttg/initialgemamount".
  static constexpr std::int32_t k_defaultInitialPremium = 200;

  static inline UberDictionary<CurrencyID, std::int32_t> CurrencyAmounts{"CurrencyAmounts", "Currencies"};
  // When the next chalice is due; none until a new game or a loaded player record sets it.
  static inline std::optional<TimeStamp> s_nextEnergyTime;
  static inline std::optional<TimeStamp> s_nextLifeTime;
  // Set once new-game data or a loaded player record has been applied.
  static inline bool SaveApplied = false;

  // The amount a new game starts with: coins 95, stone 30, gems 200 (or the settings' initial gem
  // amount), chalices the base energy storage + 8, dust and tower tokens 0, life its base storage,
  // the boosters their initial-value settings; 0 for the others.
  static std::int32_t NewGameAmount(CurrencyID currency);
  // Gives a new player the start amounts and starts the chalice and life timers.
  static void SetNewGameData();
  // The current amount; 0 without an entry.
  static std::int32_t GetCurrencyAmount(CurrencyID currency);

  // Empties the wallet and its timers (tests).
  static void ResetWallet();
};

}  // namespace ashvale
