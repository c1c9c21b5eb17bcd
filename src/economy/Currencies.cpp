/*
 * Keeps the player's currency amounts and caps, and applies credits, charges and cap changes to
 * them. Init builds the tables first. Credits and charges then run through UpdateCurrencyAmount,
 * which decides how much fits, stores it, announces the change and hands back what did not fit;
 * the overloads with an earn or spend type add an analytics event on top. Direct setters write the
 * same tables under their own cap rules. Everything outside the wallet is reached through optional
 * hooks in WalletServices, and most steps are simply skipped when their hook is empty.
 */
#include "economy/Currencies.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "app/AVConsts.h"
#include "app/Context.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "economy/ChaliceTestManager.h"
#include "economy/WalletServices.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using Amount = Currencies::Amount;
constexpr Amount kMaxAmount = std::numeric_limits<Amount>::max();
constexpr Amount kMinAmount = std::numeric_limits<Amount>::min();

// Signed overflow is undefined in C++, so sums are held at the limits. An addition can only
// overflow when both operands have the same sign, which is why the sign of b alone picks the
// limit.
Amount SaturatingAdd(Amount a, Amount b) {
  Amount sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b < 0 ? kMinAmount : kMaxAmount;
  return sum;
}

// On overflow neither factor is zero, so differing signs mean the true product is below the range
// and equal signs mean it is above.
Amount SaturatingMultiply(Amount a, Amount b) {
  Amount product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? kMinAmount : kMaxAmount;
  return product;
}

// A float result as a whole amount, cut towards zero and held to the 64-bit range.
Amount TruncateToAmount(float value) {
  // Converting NaN or an out-of-range float to an integer is undefined behaviour. The bounds sit
  // slightly inside the 64-bit limits of about 9.22e18, so each value that reaches the cast fits.
  if (std::isnan(value)) return 0;
  if (value >= 9.2e18f) return kMaxAmount;
  if (value <= -9.2e18f) return kMinAmount;
  return static_cast<Amount>(value);
}

// For these two the cap follows the amount: a credit above the cap raises the cap instead of being
// cut, so they are exempt from the full check and from trimming.
bool IsPremiumOrDust(CurrencyID currency) {
  return currency == CurrencyID::Premium || currency == CurrencyID::Dust;
}

// The context's setting wins when it holds an int; a missing one gives the built-in default.
std::int32_t InitialPremium() {
  if (const int* amount = Context::GetInstance().GetDataAs<int>(AVConsts::SETTINGS__CONTEXT_KEY,
                                                                AVConsts::SETTINGS__KEY__INITIAL_GEM_AMOUNT)) {
    return *amount;
  }
  return Currencies::k_defaultInitialPremium;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tables

void Currencies::Init() {
  InstallPlayerDataOwner();
  Currencies& wallet = Current();
  // Clearing first means a repeated Init starts from fresh tables and drops earlier amounts and
  // raised caps.
  wallet.CurrencyCaps.Clear();
  wallet.CurrencyAmounts.Clear();
  wallet.CurrencyNewGameAmounts.Clear();
  wallet.CurrencyIconPrefabs.Clear();
  const WalletServices& services = Services();

  // 1. Caps. Mission energy starts without one: the renewable currencies raise it by their soft cap.
  wallet.CurrencyCaps.Add(CurrencyID::Emblems, BaseStorage(CurrencyID::Emblems));
  wallet.CurrencyCaps.Add(CurrencyID::Stone, BaseStorage(CurrencyID::Stone));
  wallet.CurrencyCaps.Add(CurrencyID::Premium, BaseStorage(CurrencyID::Premium));
  // Energy takes its cap from the experiment data when there is any, so that data must be readable
  // before Init runs.
  wallet.CurrencyCaps.Add(CurrencyID::Energy, ChaliceTestManager::GetChaliceCap());
  wallet.CurrencyCaps.Add(CurrencyID::Dust, BaseStorage(CurrencyID::Dust));
  wallet.CurrencyCaps.Add(CurrencyID::TreasureTower_Token, BaseStorage(CurrencyID::TreasureTower_Token));
  wallet.CurrencyCaps.Add(CurrencyID::DragonMission_Energy,
                         services.renewableSoftMax ? services.renewableSoftMax(CurrencyID::DragonMission_Energy) : 0);
  wallet.CurrencyCaps.Add(CurrencyID::Life, BaseStorage(CurrencyID::Life));
  wallet.CurrencyCaps.Add(CurrencyID::Booster_Shovel, BaseStorage(CurrencyID::Booster_Shovel));
  wallet.CurrencyCaps.Add(CurrencyID::Booster_Bomb, BaseStorage(CurrencyID::Booster_Bomb));
  wallet.CurrencyCaps.Add(CurrencyID::Booster_Swapper, BaseStorage(CurrencyID::Booster_Swapper));

  // 2. New-game amounts (mission energy gets its own from the renewable currencies).
  wallet.CurrencyNewGameAmounts.Add(CurrencyID::Emblems, 95);
  wallet.CurrencyNewGameAmounts.Add(CurrencyID::Stone, 30);
  wallet.CurrencyNewGameAmounts.Add(CurrencyID::Premium, InitialPremium());
  // This may exceed the energy cap set above; UpdateCurrencyAmount lets a new-game credit of
  // energy go past the cap for that reason.
  wallet.CurrencyNewGameAmounts.Add(CurrencyID::Energy, ChaliceTestManager::GetChaliceStartingCount());
  wallet.CurrencyNewGameAmounts.Add(CurrencyID::Dust, 0);
  wallet.CurrencyNewGameAmounts.Add(CurrencyID::TreasureTower_Token, 0);
  wallet.CurrencyNewGameAmounts.Add(CurrencyID::Life, BaseStorage(CurrencyID::Life));
  wallet.CurrencyNewGameAmounts.Add(CurrencyID::Booster_Shovel, k_Booster_Initial_Value_Shovel);
  wallet.CurrencyNewGameAmounts.Add(CurrencyID::Booster_Bomb, k_Booster_Initial_Value_Bomb);
  wallet.CurrencyNewGameAmounts.Add(CurrencyID::Booster_Swapper, k_Booster_Initial_Value_Swapper);

  // 3. Amounts.
  for (const CurrencyID currency :
       {CurrencyID::Emblems, CurrencyID::Stone, CurrencyID::Premium, CurrencyID::Energy, CurrencyID::Dust,
        CurrencyID::DragonMission_Energy, CurrencyID::TreasureTower_Token, CurrencyID::Life,
        CurrencyID::Booster_Shovel, CurrencyID::Booster_Bomb, CurrencyID::Booster_Swapper}) {
    // Amounts start at zero; the new-game table is only filled here, not applied. Each currency
    // still needs its entry, because SetCurrencyAmount ignores a currency that has none.
    wallet.CurrencyAmounts.Add(currency, 0);
  }

  // 4. Icon templates.
  wallet.CurrencyIconPrefabs.Add(CurrencyID::Emblems, "Magic_Coin_1_Root");
  wallet.CurrencyIconPrefabs.Add(CurrencyID::Stone, "Stone_1_Root");
  wallet.CurrencyIconPrefabs.Add(CurrencyID::Premium, "Premium_1_Root");
  wallet.CurrencyIconPrefabs.Add(CurrencyID::Energy, "Energy_1");
  wallet.CurrencyIconPrefabs.Add(CurrencyID::Dust, "Dust_1_Root");
  wallet.CurrencyIconPrefabs.Add(CurrencyID::DragonMission_Energy, "DragonMissions/DragonMission_Energy");
  wallet.CurrencyIconPrefabs.Add(CurrencyID::TreasureTower_Token, "TreasureTower_Token");
  wallet.CurrencyIconPrefabs.Add(CurrencyID::Life, "Icon_Currency_Life");
}

Amount Currencies::BaseStorage(CurrencyID currency) {
  return Globals::CurrencyBaseStorageAmounts[currency];
}

// ---------------------------------------------------------------------------------------------
// Reading

Amount Currencies::GetCurrencyAmount(CurrencyID currency) {
  return Current().CurrencyAmounts[currency];
}

// Returns -1 for a currency without a cap entry, which callers must tell apart from a real cap of
// 0. With boosted set, a storage boost applies to Emblems and Stone only: a cap of 1000 and a
// factor of 1.25 give 1250.
Amount Currencies::GetCurrencyCap(CurrencyID currency, bool boosted) {
  const Amount* raw = Current().CurrencyCaps.Find(currency);
  if (raw == nullptr) return -1;
  if (!boosted) return *raw;
  float factor = 1.0f;
  const WalletServices& services = Services();
  if ((currency == CurrencyID::Emblems || currency == CurrencyID::Stone) && services.canApplyBoosts &&
      services.getBoost && services.canApplyBoosts()) {
    factor = services.getBoost(SeasonQuestRewardType::StorageBoost);
  }
  // A factor within 0.01 of 1 counts as no boost. Returning the stored integer also avoids the
  // float conversion, which would round large caps.
  if (std::isnan(factor) || std::fabs(factor - 1.0f) < 0.01f) return *raw;
  // Single precision, as the caps have always been boosted; a boost never makes a cap negative.
  return std::max<Amount>(TruncateToAmount(factor * static_cast<float>(*raw)), 0);
}

// Uses at-or-above because an amount may lie over its cap, as energy can after a new game.
bool Currencies::IsFull(CurrencyID currency) {
  return GetCurrencyAmount(currency) >= GetCurrencyCapWithBoost(currency);
}

// A negative cost is never affordable; otherwise it would pass the comparison and turn a purchase
// into a gain. Gems additionally depend on CanMakePurchase, so a sufficient balance alone is not
// enough.
bool Currencies::CanAfford(CurrencyID currency, Amount cost) {
  if (cost < 0) return false;
  if (currency == CurrencyID::Premium && !Currencies::CanMakePurchase()) return false;
  return GetCurrencyAmount(currency) >= cost;
}

// True only when the whole amount fits under the boosted cap: at 90 of 100, 10 can be stored and
// 11 cannot. The saturating sum keeps a huge amount from wrapping round and appearing to fit.
bool Currencies::CanStore(CurrencyID currency, Amount amount) {
  return GetCurrencyCapWithBoost(currency) >= SaturatingAdd(GetCurrencyAmount(currency), amount);
}

// ---------------------------------------------------------------------------------------------
// Changing

Amount Currencies::Store(CurrencyID currency, Amount amount) {
  Current().CurrencyAmounts.Set(currency, amount);
  return amount;
}

void Currencies::RaiseCurrencyChanged(CurrencyID currency) {
  if (const auto& raise = Services().raiseSystemEvent)
    raise(SystemEventType::CurrencyChanged, BoxedValue::Box(currency));
}

void Currencies::RefreshShopBadges() {
  try {
    UpdateShopPips();
    UpdateShopBanners();
  } catch (const std::exception& error) {
    // The change stands; a badge that failed to refresh is only reported.
    ErrorReporting::RecordException(error);
  }
}

void Currencies::UpdateShopPips() {
  if (const auto& update = Services().updateShopPips) update();
}

void Currencies::UpdateShopBanners() {
  if (const auto& update = Services().updateShopBanners) update();
}

// Applies a signed change and returns the part of a credit that did not fit. An ordinary currency
// at 90 of 100 credited with 30 has a target of 120, stores 100 and returns 20. A reduction stops
// at zero and returns 0, so whoever needs the amount really taken must compare before and after,
// as Charge does.
Amount Currencies::UpdateCurrencyAmount(CurrencyID currency, Amount delta, bool isNewGame) {
  const WalletServices& services = Services();
  // Lets the starting energy exceed the cap: with a cap of 20 and a new-game credit of 28, both
  // the full check and the cut to the cap are bypassed and 28 is stored.
  const bool newGameEnergy = currency == CurrencyID::Energy && isNewGame;
  const bool renewable = services.IsRenewable(currency);
  // 1. A credit to a full currency is turned away whole.
  if (!newGameEnergy && !IsPremiumOrDust(currency) && delta > 0 && !renewable && IsFull(currency)) return delta;

  const Amount old = GetCurrencyAmount(currency);
  const Amount target = std::max<Amount>(SaturatingAdd(old, delta), 0);
  const Amount cap = GetCurrencyCapWithBoost(currency);
  Amount remainder = 0;
  // Reductions skip the cap on purpose of the first condition: an overfilled 28 of 20 reduced by 5
  // becomes 23 and is not cut to 20.
  if (delta <= 0 || target <= cap) {
    Store(currency, target);
  } else if (IsPremiumOrDust(currency)) {
    // The cap is raised together with the amount, so the balance never sits above its own cap and
    // nothing is returned as a remainder.
    Current().CurrencyCaps.Set(currency, target);
    Store(currency, target);
  } else if (newGameEnergy) {
    Store(currency, target);
  } else if (currency == CurrencyID::Energy && old > cap) {
    Store(currency, std::min(old, k_MAX_OVERFILLED_ENERGY));
  } else if (renewable) {
    // Renewable currencies may pass their soft cap up to a hard cap; without the hook the ordinary
    // cap takes that role. With a hard cap of 80, 70 plus 20 stores 80 and returns 10.
    const Amount hardCap = services.renewableHardCap ? services.renewableHardCap(currency) : cap;
    Store(currency, std::min(hardCap, target));
    // The target can lie between the soft and the hard cap, which makes the difference negative;
    // the lower bound turns that into no remainder.
    remainder = std::max<Amount>(SaturatingAdd(target, -hardCap), 0);
  } else {
    Store(currency, cap);
    // Cannot overflow in the normal case of a cap of zero or more, because this branch is reached
    // only with the target above the cap.
    remainder = target - cap;
  }
  RaiseCurrencyChanged(currency);
  RefreshShopBadges();
  return remainder;
}

// Negative amounts are refused so that a credit cannot lower a balance past the affordability
// check in Charge. The result is the part that did not fit, so 0 means either fully stored or
// refused.
Amount Currencies::Credit(CurrencyID currency, Amount delta) {
  if (delta < 0) {
    platform::EngineLog::LogError("Currencies: a credit of " + std::to_string(delta) + " " + CurrencyIDName(currency) +
                                  " is refused");
    return 0;
  }
  return UpdateCurrencyAmount(currency, delta, false);
}

Amount Currencies::Credit(CurrencyID currency, Amount delta, EnumEconEarnType creditType, const CurrencySource* source,
                          const std::string& offerId) {
  // The plain overload logs the refusal; returning here keeps a refused credit out of the
  // analytics and the level counters.
  if (delta < 0) return Credit(currency, delta);
  const Amount remainder = Credit(currency, delta);
  const WalletServices& services = Services();

  EconEarnEvent event;
  event.currency = currency;
  event.earnType = creditType;
  event.levelId = services.CurrentLevelId();
  event.itemId = source ? source->itemId : -1;
  // Reports what was really stored: a credit of 30 of which 20 did not fit is sent as 10.
  event.amount = delta - remainder;
  event.offerId = offerId;
  bool send = true;
  // A duplicate is tested first, so it replaces the caller's earn type and is sent even when that
  // type is a redeemed code.
  if (source && source->duplicateOf) {
    event.earnType = EnumEconEarnType::DUPLICATE;
    event.objectDefinition = *source->duplicateOf;
  } else if (creditType == EnumEconEarnType::CRM_CODE_REDEEM) {
    // Redeemed codes and gifts send their own event.
    send = false;
  } else {
    event.objectDefinition = source ? source->definition : std::string();
  }
  if (send && services.sendEconEarnEvent) services.sendEconEarnEvent(event);

  // The level counter receives the currency but no amount, so it is called once per credit
  // whatever its size.
  switch (currency) {
    case CurrencyID::Emblems:
    case CurrencyID::Stone:
    case CurrencyID::Premium:
    case CurrencyID::Dust:
    case CurrencyID::Life:
      if (services.countLevelCredit) services.countLevelCredit(currency);
      break;
    default:
      break;
  }
  RaiseCurrencyChanged(currency);
  return remainder;
}

// All or nothing: an unaffordable charge changes no balance and raises no event. A charge of 0 is
// valid and still announces a change.
Currencies::ChargeResult Currencies::Charge(CurrencyID currency, Amount delta) {
  if (delta < 0) {
    platform::EngineLog::LogError("Currencies: a charge of " + std::to_string(delta) + " " + CurrencyIDName(currency) +
                                  " is refused");
    return {};
  }
  if (!CanAfford(currency, delta)) return {};
  const Amount before = GetCurrencyAmount(currency);
  UpdateCurrencyAmount(currency, -delta, false);
  // Measured from the stored balance instead of taken from the request, so the gem counter and the
  // spend event receive what actually left the wallet.
  const Amount removed = before - GetCurrencyAmount(currency);
  if (currency == CurrencyID::Premium && removed > 0) {
    if (const auto& spent = Services().addGemsSpent) spent(removed);
  }
  return {true, removed};
}

Currencies::ChargeResult Currencies::Charge(CurrencyID currency, Amount delta, EnumEconSpendType spendType,
                                            const CurrencySource* source, const std::string& objectName,
                                            const std::string& objectFID, const std::string& location) {
  // The plain overload does the checks, the deduction and the gem counting; this one only adds the
  // spend event once the charge has gone through.
  const ChargeResult result = Charge(currency, delta);
  if (!result.charged) return result;
  const WalletServices& services = Services();
  if (services.sendEconSpendEvent) {
    EconSpendEvent event;
    event.currency = currency;
    event.spendType = spendType;
    event.levelId = services.CurrentLevelId();
    event.objectDefinition = source ? source->definition : std::string();
    event.itemId = source ? source->itemId : -1;
    event.amount = result.removed;
    event.objectName = objectName;
    event.objectFID = objectFID;
    event.location = location;
    services.sendEconSpendEvent(event);
  }
  return result;
}

// Credits the gap to the boosted cap: 60 of 100 asks for 40. A currency at or above its cap yields
// a gap of zero or less, so nothing is credited and no change is announced.
Amount Currencies::Fill(CurrencyID currency) {
  const Amount missing = SaturatingAdd(GetCurrencyCapWithBoost(currency), -GetCurrencyAmount(currency));
  return missing > 0 ? Credit(currency, missing) : 0;
}

Amount Currencies::Fill(CurrencyID currency, EnumEconEarnType creditType, const CurrencySource* source) {
  const Amount missing = SaturatingAdd(GetCurrencyCapWithBoost(currency), -GetCurrencyAmount(currency));
  return missing > 0 ? Credit(currency, missing, creditType, source) : 0;
}

// Sets an absolute amount, for currencies that have an entry. Negative input becomes 0. Unlike
// UpdateCurrencyAmount it reports no remainder, so whatever is cut at the cap is gone for the
// caller.
void Currencies::SetCurrencyAmount(CurrencyID currency, Amount newAmount, bool allowOverflowOfCap) {
  if (!Current().CurrencyAmounts.ContainsKey(currency)) return;
  Amount amount = std::max<Amount>(newAmount, 0);
  const Amount cap = GetCurrencyCapWithBoost(currency);
  if (amount > cap) {
    // Tower tokens raise their cap here as gems and dust do, while UpdateCurrencyAmount does not
    // treat them that way.
    if (IsPremiumOrDust(currency) || currency == CurrencyID::TreasureTower_Token) {
      Current().CurrencyCaps.Set(currency, amount);
    } else if (!allowOverflowOfCap) {
      // A missing cap entry reads as -1, and the lower bound keeps that from being stored as a
      // balance.
      amount = std::max<Amount>(cap, 0);
    }
  }
  Store(currency, amount);
  RaiseCurrencyChanged(currency);
  RefreshShopBadges();
}

// Trims an amount that only a boosted cap allowed: with a cap of 1000 and 1400 held, 1000 remains
// and the other 400 are not returned. Amounts within the plain cap are left alone and raise no
// event.
void Currencies::ForceCurrencyAmountToCapWithoutBoost(CurrencyID currency) {
  const Amount cap = GetCurrencyCapWithoutBoost(currency);
  if (Current().CurrencyAmounts.ContainsKey(currency) && GetCurrencyAmount(currency) > cap) {
    Store(currency, std::max<Amount>(cap, 0));
    RaiseCurrencyChanged(currency);
    RefreshShopBadges();
  }
}

// Changes the unboosted cap, never below base storage, and returns how much of the balance was
// cut. With a base of 500, a cap of 700, no boost and 650 held, a delta of -300 gives 400, which
// is lifted to 500; the balance drops to 500 and 150 is returned.
Amount Currencies::UpdateCurrencyCap(CurrencyID currency, Amount delta) {
  const Amount oldCap = Current().CurrencyCaps[currency];
  const Amount newCap = std::max(SaturatingAdd(oldCap, delta), BaseStorage(currency));
  if (DEBUG::PrintCurrencyCapUpdates) {
    GlobalsSceneUtils::LogEngineMessage(CurrencyIDName(currency) + " >> Old Cap: " + std::to_string(oldCap) +
                                        " New Cap: " + std::to_string(newCap));
  }
  Current().CurrencyCaps.Set(currency, newCap);
  // Only a lowered cap needs to trim the balance; gems and dust keep theirs.
  if (delta < 0 && !IsPremiumOrDust(currency)) {
    const Amount amount = GetCurrencyAmount(currency);
    const Amount cap = GetCurrencyCapWithBoost(currency);
    if (amount > cap) {
      SetCurrencyAmount(currency, cap, false);
      return amount - GetCurrencyAmount(currency);
    }
  }
  return 0;
}

// Compares the boosted cap but writes the plain one, so an active boost then applies on top of the
// new value.
void Currencies::MakeSureCapIsAtLeast(CurrencyID currency, Amount cap) {
  if (GetCurrencyCapWithBoost(currency) < cap) Current().CurrencyCaps.Set(currency, cap);
}

// Applies no base-storage floor, leaves the balance untouched and raises no event, unlike
// UpdateCurrencyCap.
void Currencies::ForceSetCurrencyCap(CurrencyID currency, Amount amount) {
  Current().CurrencyCaps.Set(currency, amount);
}

void Currencies::DEBUG_CheatCapTo(CurrencyID currency, Amount cap) {
  Current().CurrencyCaps.Set(currency, cap);
  if (!IsPremiumOrDust(currency) && GetCurrencyAmount(currency) > cap) SetCurrencyAmount(currency, cap, false);
}

// Offers leftover Emblems or Stone to the drop hook. False means that nothing took the remainder:
// it was not positive, the currency is another one, the hook is empty or the hook declined.
bool Currencies::HandleCurrencyRemainder(CurrencyID currency, Amount remainder) {
  if (remainder <= 0 || (currency != CurrencyID::Emblems && currency != CurrencyID::Stone)) return false;
  const auto& drop = Services().dropCurrencyRemainder;
  return drop && drop(currency, remainder);
}

// Breaks an amount into reward prefabs, largest value first, by walking the sorted map backwards.
// With values 100, 25 and 10, a target of 137 gives one of each and a remainder of 2. A target of
// zero or less gives no names and no remainder.
Currencies::CurrencyRewards Currencies::GetCurrencyRewards(const std::map<Amount, std::string>& currencyToPrefabDict,
                                                           Amount targetCurrency) {
  CurrencyRewards rewards;
  Amount remaining = targetCurrency > 0 ? targetCurrency : 0;
  for (auto it = currencyToPrefabDict.rbegin(); it != currencyToPrefabDict.rend() && remaining > 0; ++it) {
    const auto& [value, prefabName] = *it;
    // A value of 0 would divide by zero below, and a negative one would give a meaningless count.
    if (value <= 0) continue;
    rewards.names.insert(rewards.names.end(), static_cast<std::size_t>(remaining / value), prefabName);
    remaining %= value;
  }
  rewards.remainder = remaining;
  return rewards;
}

// ---------------------------------------------------------------------------------------------
// Deprecated life

Amount Currencies::LifeDepleted() {
  // Measured against the unboosted cap; the result is negative when more lives are held than the
  // cap allows.
  return SaturatingAdd(GetCurrencyCapWithoutBoost(CurrencyID::Life), -GetCurrencyAmount(CurrencyID::Life));
}

void Currencies::UpdateLifeFromAppointment() {
  platform::EngineLog::LogWarning("'Life' currency is deprecated!");
}

// Prices the gap to the cap at a fixed number of gems per chalice, so 7 missing chalices cost 7
// times k_energyCostInPremium.
Amount Currencies::CostToRefillEnergy() {
  const Amount missing =
      SaturatingAdd(GetCurrencyCapWithBoost(CurrencyID::Energy), -GetCurrencyAmount(CurrencyID::Energy));
  // An overfilled chalice amount costs nothing to refill (never a negative price).
  return SaturatingMultiply(std::max<Amount>(missing, 0), k_energyCostInPremium);
}

}  // namespace ashvale
