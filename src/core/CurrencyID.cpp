/*
 * Maps each currency to the exact spelling of its enum member, through a switch that has to be
 * extended by hand with the enum.
 */
#include "core/CurrencyID.h"

namespace ashvale {

std::string CurrencyIDName(CurrencyID currency) {
  switch (currency) {
    case CurrencyID::Emblems:
      return "Emblems";
    case CurrencyID::Stone:
      return "Stone";
    case CurrencyID::Premium:
      return "Premium";
    case CurrencyID::Energy:
      return "Energy";
    case CurrencyID::Life:
      return "Life";
    case CurrencyID::Booster_Shovel:
      return "Booster_Shovel";
    case CurrencyID::Booster_Bomb:
      return "Booster_Bomb";
    case CurrencyID::Booster_Swapper:
      return "Booster_Swapper";
    case CurrencyID::Rewarded:
      return "Rewarded";
    case CurrencyID::Dust:
      return "Dust";
    case CurrencyID::DragonMission_Energy:
      return "DragonMission_Energy";
    case CurrencyID::TreasureTower_Token:
      return "TreasureTower_Token";
  }
  // Reached when no case matches, for example a number cast to the enum: 99 gives "99".
  return std::to_string(static_cast<int>(currency));
}

}  // namespace ashvale
