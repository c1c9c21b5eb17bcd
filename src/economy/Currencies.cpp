#include "economy/Currencies.h"

#include <array>

#include "app/AVConsts.h"
#include "app/Context.h"
#include "core/Globals.h"

namespace ashvale {
namespace {

// The currencies a new game sets, in the order it sets them.
constexpr std::array<CurrencyID, 10> kNewGameCurrencies = {CurrencyID::Emblems,      CurrencyID::Stone,
                                                           CurrencyID::Premium,      CurrencyID::Energy,
                                                           CurrencyID::Dust,         CurrencyID::TreasureTower_Token,
                                                           CurrencyID::Life,         CurrencyID::Booster_Shovel,
                                                           CurrencyID::Booster_Bomb, CurrencyID::Booster_Swapper};

std::int32_t InitialPremium() {
  if (const int* amount = Context::GetInstance().GetDataAs<int>(AVConsts::SETTINGS__CONTEXT_KEY,
                                                                AVConsts::SETTINGS__KEY__INITIAL_GEM_AMOUNT)) {
    return *amount;
  }
  return Currencies::k_defaultInitialPremium;
}

}  // namespace

std::int32_t Currencies::NewGameAmount(CurrencyID currency) {
  switch (currency) {
    case CurrencyID::Emblems:
      return 95;
    case CurrencyID::Stone:
      return 30;
    case CurrencyID::Premium:
      return InitialPremium();
    case CurrencyID::Energy:
      // The chalice experiment's starting count comes with the economy; without it, the base
      // storage plus 8.
      return Globals::CurrencyBaseStorageAmounts[CurrencyID::Energy] + 8;
    case CurrencyID::Life:
      return Globals::CurrencyBaseStorageAmounts[CurrencyID::Life];
    case CurrencyID::Booster_Shovel:
      return k_Booster_Initial_Value_Shovel;
    case CurrencyID::Booster_Bomb:
      return k_Booster_Initial_Value_Bomb;
    case CurrencyID::Booster_Swapper:
      return k_Booster_Initial_Value_Swapper;
    default:
      return 0;
  }
}

void Currencies::SetNewGameData() {
  for (const CurrencyID currency : kNewGameCurrencies) CurrencyAmounts.Set(currency, NewGameAmount(currency));
  s_nextEnergyTime = TimeStamp(static_cast<std::int64_t>(_k_energyEveryNSeconds));
  s_nextLifeTime = TimeStamp(static_cast<std::int64_t>(k_lifeEveryNSeconds));
  SaveApplied = true;
}

std::int32_t Currencies::GetCurrencyAmount(CurrencyID currency) {
  return CurrencyAmounts[currency];
}

void Currencies::ResetWallet() {
  CurrencyAmounts.Clear();
  s_nextEnergyTime.reset();
  s_nextLifeTime.reset();
  SaveApplied = false;
}

}  // namespace ashvale
