#pragma once

#include <string>

namespace ashvale {

// The currencies of the wallet, numbered as the save data and the sheets number them. Declared here
// because the base storage amounts of Globals are keyed by it; the economy owns their meaning.
enum class CurrencyID {
  Emblems = 1,
  Stone = 2,
  Premium = 3,
  Energy = 4,
  Life = 5,
  Booster_Shovel = 6,
  Booster_Bomb = 7,
  Booster_Swapper = 8,
  Rewarded = 9,
  Dust = 10,
  DragonMission_Energy = 11,
  TreasureTower_Token = 12,
};

// The currency's member name ("Emblems", "Premium" ...); its number for a value without a member.
std::string CurrencyIDName(CurrencyID currency);

}  // namespace ashvale
