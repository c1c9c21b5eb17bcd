// The wallet's chalice timer, new-game set-up and the player record's view of the wallet.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DebugSwitches.h"
#include "core/GlobalsSceneUtils.h"
#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "save/records/PlayerDataHooks.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Saturates instead of wrapping, because signed overflow is undefined in C++. A positive step that
// would pass the 64-bit limit gives the largest value, and a negative step that would pass the
// lower limit gives 0, the epoch, not the smallest value.
std::int64_t AddSeconds(std::int64_t now, std::int64_t seconds) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(now, seconds, &sum)) return seconds < 0 ? 0 : std::numeric_limits<std::int64_t>::max();
  return sum;
}

}  // namespace

std::int64_t Currencies::NowUnixSeconds() {
  // While the server time is known, a device clock set forward gains nothing: the measured offset
  // takes the change back out.
  if (QVDate::IsSynced()) {
    // The service can be null even while the time counts as synced; control then falls through to
    // the device clock.
    if (const ITimerService* service = QVDate::AttachedTimerService()) return QVDate::ToUnixTime(service->UtcNow());
  }
  return static_cast<std::int64_t>(TimeStamp::GetUnixEpochSeconds());
}

std::int32_t Currencies::k_energyEveryNSeconds() {
  const std::int32_t seconds = _k_energyEveryNSeconds;
  const WalletServices& services = Services();
  // Both hooks must be set before either is called, since calling an empty std::function throws.
  // Without them, or while boosts may not apply, the raw duration stands.
  if (!services.canApplyBoosts || !services.getBoost || !services.canApplyBoosts()) return seconds;
  const float boost = services.getBoost(SeasonQuestRewardType::EnergyBoost);
  const float n = static_cast<float>(seconds);
  // A boost of 1.25 on 1800 seconds gives 1800 - 0.25 x 1800 = 1350. A boost of 2 or more ends at
  // 0, which UpdateEnergyFromAppointment refuses as a cycle. Part seconds round up.
  const float boosted = std::ceil(std::max(n - (boost - 1.0f) * n, 0.0f));
  // The NaN is still there to be caught because std::max returns its first argument when the
  // comparison is false.
  if (std::isnan(boosted)) return seconds;
  // Casting a float beyond the int32 range is undefined, so the limit lies a little under
  // 2147483647 and larger results become the maximum.
  return boosted >= 2.1e9f ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(boosted);
}

void Currencies::UpdateEnergyFromAppointment() {
  const std::int64_t cycle = k_energyEveryNSeconds();
  if (cycle < 1) {
    // Nothing sensible divides the time by a zero or negative duration: no chalices, and the stamp
    // stays as it is.
    platform::EngineLog::LogError("Currencies: ignoring a chalice refresh duration of " + std::to_string(cycle) +
                                  " seconds");
    return;
  }
  const std::int64_t now = NowUnixSeconds();
  if (!Current().NextEnergyTime) {
    // The first call credits nothing; the first chalice is due one whole cycle from now.
    Current().NextEnergyTime = TimeStamp::AtUnixSeconds(AddSeconds(now, cycle));
    return;
  }
  const std::int64_t cycles =
      Current().NextEnergyTime->Appointment_GetElapsedCycles(cycle, TimeStamp::MakeCurrent::Yes, now);
  // While the chalices are full the credit is turned away, but the stamp has moved on: time spent
  // full is not banked.
  if (cycles > 0) {
    const Amount remainder = Credit(CurrencyID::Energy, cycles, EnumEconEarnType::TIME_PASS, nullptr);
    // Credit answers what did not fit: with 5 cycles due and 2 turned away, the counter grows by
    // 3.
    Current().EnergyRefilledOverTime += cycles - remainder;
  }
}

std::optional<std::int64_t> Currencies::SecondsUntilNextEnergy() {
  if (!Current().NextEnergyTime) return std::nullopt;
  // Uses the same clock as the update, so the countdown and the credit agree. Reading it does not
  // move the stamp.
  return Current().NextEnergyTime->SecondsUntil(NowUnixSeconds());
}

void Currencies::SetNewGameData() {
  if (DEBUG::PrintSaveLoadMessages) GlobalsSceneUtils::LogEngineMessage("Setting New Game Data for all currencies.");
  for (const CurrencyID currency : {CurrencyID::Emblems, CurrencyID::Stone, CurrencyID::Premium, CurrencyID::Energy,
                                    CurrencyID::Dust, CurrencyID::TreasureTower_Token, CurrencyID::Life}) {
    // Sets the amount instead of crediting it, so earlier holdings are replaced and a second call
    // does not add up.
    SetCurrencyAmount(currency, GetNewGameAmount(currency), true);
  }
  // Booster start amounts come from the tuning values, not the new-game table, so the global
  // variables must be loaded first.
  SetCurrencyAmount(CurrencyID::Booster_Shovel, k_Booster_Initial_Value_Shovel, true);
  SetCurrencyAmount(CurrencyID::Booster_Bomb, k_Booster_Initial_Value_Bomb, true);
  SetCurrencyAmount(CurrencyID::Booster_Swapper, k_Booster_Initial_Value_Swapper, true);
  const std::int64_t now = NowUnixSeconds();
  Current().NextEnergyTime = TimeStamp::AtUnixSeconds(AddSeconds(now, k_energyEveryNSeconds()));
  Current().NextLifeTime = TimeStamp::AtUnixSeconds(AddSeconds(now, k_lifeEveryNSeconds));
  Current().SaveApplied = true;
}

void Currencies::SetNewGameData_IndividualCurrency(CurrencyID currency) {
  const Amount amount = GetNewGameAmount(currency);
  if (DEBUG::PrintSaveLoadMessages) {
    GlobalsSceneUtils::LogEngineMessage("Setting New Game Data for: " + CurrencyIDName(currency) + " --> " +
                                        std::to_string(amount));
  }
  // Runs as an ordinary credit under the cap rules; the part that does not fit is dropped, as the
  // answer is ignored.
  UpdateCurrencyAmount(currency, amount, false);
}

Currencies::SavedWallet Currencies::GetSaveData() {
  SavedWallet saved;
  // Caps are saved without the boost; a boosted cap in the record would be boosted again after
  // loading.
  saved.capEmblems = GetCurrencyCapWithoutBoost(CurrencyID::Emblems);
  saved.capStone = GetCurrencyCapWithoutBoost(CurrencyID::Stone);
  saved.capPremium = GetCurrencyCapWithoutBoost(CurrencyID::Premium);
  saved.capEnergy = GetCurrencyCapWithoutBoost(CurrencyID::Energy);
  saved.capDust = GetCurrencyCapWithoutBoost(CurrencyID::Dust);
  saved.emblems = GetCurrencyAmount(CurrencyID::Emblems);
  saved.stone = GetCurrencyAmount(CurrencyID::Stone);
  saved.premium = GetCurrencyAmount(CurrencyID::Premium);
  saved.energy = GetCurrencyAmount(CurrencyID::Energy);
  saved.dust = GetCurrencyAmount(CurrencyID::Dust);
  saved.treasureTowerTokens = GetCurrencyAmount(CurrencyID::TreasureTower_Token);
  if (Current().NextEnergyTime)
    saved.nextEnergyTimestamp = static_cast<std::int64_t>(Current().NextEnergyTime->Value());
  return saved;
}

void Currencies::InstallPlayerDataOwner() {
  // The lambdas capture no wallet. They go through the static calls and so reach the wallet in use
  // when the save or load runs.
  PlayerDataHooks::SetWalletOwner({[] { return GetSaveData(); }, [](SavedWallet& saved) { ApplySaveData(saved); }});
}

void Currencies::ApplySaveData(SavedWallet& saved) {
  // The repaired cap is written into the caller's record too, not just the wallet.
  if (saved.capEnergy < 1) {
    saved.capEnergy = BaseStorage(CurrencyID::Energy);
    if (const auto& send = Services().sendReadjustChaliceCapEvent) send();
  }
  // Caps go before amounts because SetCurrencyAmount may raise a raw cap: with gems saved as 800
  // under a cap of 500, setting the cap last would undo that raise.
  ForceSetCurrencyCap(CurrencyID::Emblems, saved.capEmblems);
  ForceSetCurrencyCap(CurrencyID::Stone, saved.capStone);
  ForceSetCurrencyCap(CurrencyID::Premium, saved.capPremium);
  ForceSetCurrencyCap(CurrencyID::Energy, saved.capEnergy);
  ForceSetCurrencyCap(CurrencyID::Dust, saved.capDust);
  Current().SaveApplied = true;
  SetCurrencyAmount(CurrencyID::Emblems, saved.emblems, true);
  SetCurrencyAmount(CurrencyID::Stone, saved.stone, true);
  SetCurrencyAmount(CurrencyID::Premium, saved.premium, true);
  SetCurrencyAmount(CurrencyID::Energy, saved.energy, true);
  SetCurrencyAmount(CurrencyID::Dust, saved.dust, true);
  SetCurrencyAmount(CurrencyID::TreasureTower_Token, saved.treasureTowerTokens, true);
  if (saved.nextEnergyTimestamp) {
    // The stamp may lie in the past; the next UpdateEnergyFromAppointment then credits the cycles
    // that passed meanwhile.
    Current().NextEnergyTime = TimeStamp::AtUnixSeconds(*saved.nextEnergyTimestamp);
  } else if (Current().NextEnergyTime) {
    saved.nextEnergyTimestamp = static_cast<std::int64_t>(Current().NextEnergyTime->Value());
  }
}

}  // namespace ashvale
