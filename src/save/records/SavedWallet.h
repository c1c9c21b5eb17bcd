#pragma once

#include <cstdint>
#include <optional>

namespace ashvale {

// What the player record keeps of the wallet: the raw caps of coins, stone, gems, chalices and
// dust, the amounts of those and of tower tokens, and the chalice stamp (Unix seconds). The record
// sits below the wallet so the save layer can carry it without knowing the wallet.
struct SavedWallet {
  std::int64_t capEmblems = 0, capStone = 0, capPremium = 0, capEnergy = 0, capDust = 0;
  std::int64_t emblems = 0, stone = 0, premium = 0, energy = 0, dust = 0, treasureTowerTokens = 0;
  std::optional<std::int64_t> nextEnergyTimestamp;
};

}  // namespace ashvale
