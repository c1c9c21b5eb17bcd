#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ContextSlot.h"
#include "core/CurrencyID.h"
#include "core/TimeStamp.h"
#include "core/UberDictionary.h"
#include "economy/EconTypes.h"
#include "economy/WalletServices.h"
#include "platform/engine/Math.h"
#include "save/records/SavedWallet.h"

namespace ashvale {

// The player's wallet: for every currency the amount owned, the storage cap, the amount a new player
// starts with and the icon template. Every credit and charge ends in UpdateCurrencyAmount, which
// applies the cap rules, answers what did not fit and queues the system event CurrencyChanged with
// the currency. Amounts and caps are 64-bit and saturate. Filled by the load module "Currencies"
// (Init), after the global variables. Callers test CanAfford before Charge. The wallet's contents
// and services are a member of the game context (the static calls reach the context in use); the
// tuning values are the process's. Main thread only.
class Currencies {
 public:
  using Amount = std::int64_t;

  // The wallet the calls reach: the game context's in use, else the process one.
  static Currencies& Current() { return ContextSlot<Currencies>::Current(); }
  // The process wallet: the services at their defaults (a game without the layers above).
  Currencies() = default;
  explicit Currencies(WalletServices services) : m_services(std::move(services)) {}
  Currencies(const Currencies&) = delete;
  Currencies& operator=(const Currencies&) = delete;

  // What a charge did: whether it took the whole amount, and how much it removed.
  struct ChargeResult {
    bool charged = false;
    Amount removed = 0;
  };

  // Tuning values, written by the global-variables load (Globals::Init; 0 until then).
  static inline std::int32_t k_energyCostInPremium = 0;
  // Seconds per chalice before the season pass's boost (the sheet's minutes x 60, or the test's).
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

  // The most chalices kept when a credit meets an already overfilled chalice amount.
  static constexpr Amount k_MAX_OVERFILLED_ENERGY = 15;
  // Text colours of shop and price labels: a price the player can pay and one they cannot, and the
  // same two in the tabbed shop.
  static constexpr platform::Color Color_CurrencyText{1.0f, 0.929f, 0.353f, 1.0f};
  static constexpr platform::Color Color_CurrencyTextUnaffordable{1.0f, 0.075f, 0.129f, 1.0f};
  static constexpr platform::Color Color_CurrencyText_ShopV2{0.118f, 0.114f, 0.114f, 1.0f};
  static constexpr platform::Color Color_CurrencyTextUnaffordable_ShopV2{0.929f, 0.114f, 0.2f, 1.0f};
  // Gems a new player starts with unless the settings context holds "sttg/initialgemamount".
  static constexpr std::int32_t k_defaultInitialPremium = 200;

  // The tables, keyed by currency; a missing key reads 0 (or no text).
  UberDictionary<CurrencyID, Amount> CurrencyCaps{"CurrencyCaps", "Currencies"};
  UberDictionary<CurrencyID, Amount> CurrencyAmounts{"CurrencyAmounts", "Currencies"};
  UberDictionary<CurrencyID, Amount> CurrencyNewGameAmounts{"CurrencyNewGameAmounts", "Currencies"};
  UberDictionary<CurrencyID, std::string> CurrencyIconPrefabs{"CurrencyIconPrefabs", "Currencies"};

  // When the next chalice is due; none until set.
  std::optional<TimeStamp> NextEnergyTime;
  // Set at new game for the deprecated life currency; nothing else uses it.
  std::optional<TimeStamp> NextLifeTime;
  // Set once new-game data or a loaded player record has been applied.
  bool SaveApplied = false;
  // Chalices the time that passed has credited since start-up (not saved; the run's summary says it).
  Amount EnergyRefilledOverTime = 0;
  // Remembered by the not-enough-gems flow.
  bool _openUberShopAfterComplete = false;

  // Builds the four tables (caps from the base storage amounts and the chalice test data, the
  // new-game amounts, amounts of 0, the icon templates); an earlier content is replaced.
  static void Init();

  // --- Reading
  static Amount GetCurrencyAmount(CurrencyID currency);
  static bool CheckCurrencyAmountContainsKey(CurrencyID currency) {
    return Current().CurrencyAmounts.ContainsKey(currency);
  }
  static bool CheckCurrencyCapContainsKey(CurrencyID currency) { return Current().CurrencyCaps.ContainsKey(currency); }
  // The cap, with or without the season pass's storage boost; -1 without a cap entry.
  static Amount GetCurrencyCap(CurrencyID currency, bool boosted);
  static Amount GetCurrencyCapWithBoost(CurrencyID currency) { return GetCurrencyCap(currency, true); }
  static Amount GetCurrencyCapWithoutBoost(CurrencyID currency) { return GetCurrencyCap(currency, false); }
  // Amount >= boosted cap (a currency without a cap counts as full).
  static bool IsFull(CurrencyID currency);
  // Amount >= cost; always false for gems while purchases are barred.
  static bool CanAfford(CurrencyID currency, Amount cost);
  // Boosted cap >= amount + the given amount.
  static bool CanStore(CurrencyID currency, Amount amount);
  static Amount GetNewGameAmount(CurrencyID currency) { return Current().CurrencyNewGameAmounts[currency]; }
  static void SetNewGameAmount(CurrencyID currency, Amount amount) {
    Current().CurrencyNewGameAmounts.Set(currency, amount);
  }
  static std::string GetIconPrefab(CurrencyID currency) { return Current().CurrencyIconPrefabs[currency]; }

  // --- Changing
  // The one change operation: applies the cap rules, stores, queues CurrencyChanged, refreshes the
  // shop badges; answers the part of a positive delta that was not stored. A credit to a full
  // currency (other than gems, dust and renewable ones) changes nothing and raises nothing.
  static Amount UpdateCurrencyAmount(CurrencyID currency, Amount delta, bool isNewGame);
  // UpdateCurrencyAmount of a new-game false credit; a negative delta adds nothing and answers 0.
  static Amount Credit(CurrencyID currency, Amount delta);
  // The credit with the economy event, the level statistics and a second CurrencyChanged.
  static Amount Credit(CurrencyID currency, Amount delta, EnumEconEarnType creditType,
                       const CurrencySource* source, const std::string& offerId = {});
  // Takes the whole delta when the wallet can afford it (gems not while purchases are barred);
  // otherwise removes nothing. A negative delta is refused. Counts removed gems as spent.
  [[nodiscard]] static ChargeResult Charge(CurrencyID currency, Amount delta);
  // The charge with the economy spend event (sent only when it charged).
  [[nodiscard]] static ChargeResult Charge(CurrencyID currency, Amount delta, EnumEconSpendType spendType,
                                           const CurrencySource* source, const std::string& objectName = {},
                                           const std::string& objectFID = {}, const std::string& location = {});
  // Credits boosted cap - amount when that is positive; answers the remainder.
  static Amount Fill(CurrencyID currency);
  static Amount Fill(CurrencyID currency, EnumEconEarnType creditType, const CurrencySource* source);
  // Sets an amount directly (load, new game, properties): nothing without an amount entry; negative
  // becomes 0; above the boosted cap it raises the raw cap for gems, dust and tower tokens, and for
  // the others is kept when overflow is allowed, else cut to the cap.
  static void SetCurrencyAmount(CurrencyID currency, Amount newAmount, bool allowOverflowOfCap);
  // Lowers an amount above the raw cap to the raw cap.
  static void ForceCurrencyAmountToCapWithoutBoost(CurrencyID currency);
  // Changes the raw cap by the delta, never below the base storage amount; answers what a lowered cap
  // cut from the amount (never for gems and dust).
  static Amount UpdateCurrencyCap(CurrencyID currency, Amount delta);
  // Raw cap := cap when the boosted cap is below it.
  static void MakeSureCapIsAtLeast(CurrencyID currency, Amount cap);
  static void ForceSetCurrencyCap(CurrencyID currency, Amount amount);
  // Raw cap := cap; cuts the amount down to it except for gems and dust.
  static void DEBUG_CheatCapTo(CurrencyID currency, Amount cap);
  // Hands coins or stone that did not fit under the cap to the board (an overflow object dropped from
  // the currency's bar); false when nothing took them (other currencies, nothing to give, no board).
  static bool HandleCurrencyRemainder(CurrencyID currency, Amount remainder);

  // The greedy split of an amount into pickups: for each value, largest first, its template name as
  // often as the value fits into what is left. Values of 0 or less are passed over; what no value
  // covers is the remainder, which the caller credits so that nothing of the amount is lost.
  struct CurrencyRewards {
    std::vector<std::string> names;
    Amount remainder = 0;
  };
  static CurrencyRewards GetCurrencyRewards(const std::map<Amount, std::string>& currencyToPrefabDict,
                                            Amount targetCurrency);

  // --- Chalices
  // Now for the wallet's timers, in Unix seconds: the synchronised clock while the server time is
  // known, else the device's UTC clock.
  static std::int64_t NowUnixSeconds();
  // Seconds per chalice with the season pass's boost.
  static std::int32_t k_energyEveryNSeconds();
  static void set_k_energyEveryNSeconds(std::int32_t seconds) { _k_energyEveryNSeconds = seconds; }
  // Credits the chalices that fell due and moves the stamp on; starts the stamp when there is none.
  static void UpdateEnergyFromAppointment();
  // The seconds until the next chalice; none without a stamp.
  static std::optional<std::int64_t> SecondsUntilNextEnergy();
  static void UpdateLifeFromAppointment();
  // (boosted chalice cap - chalices) x gems per chalice; 0 when full.
  static Amount CostToRefillEnergy();

  // --- Deprecated life and the boosters
  static Amount Life() { return GetCurrencyAmount(CurrencyID::Life); }
  static void SetLife(Amount value) { SetCurrencyAmount(CurrencyID::Life, value, true); }
  static Amount LifeDepleted();
  static Amount Booster_Shovel() { return GetCurrencyAmount(CurrencyID::Booster_Shovel); }
  static void SetBooster_Shovel(Amount value) { SetCurrencyAmount(CurrencyID::Booster_Shovel, value, true); }
  static Amount Booster_Bomb() { return GetCurrencyAmount(CurrencyID::Booster_Bomb); }
  static void SetBooster_Bomb(Amount value) { SetCurrencyAmount(CurrencyID::Booster_Bomb, value, true); }
  static Amount Booster_Swapper() { return GetCurrencyAmount(CurrencyID::Booster_Swapper); }
  static void SetBooster_Swapper(Amount value) { SetCurrencyAmount(CurrencyID::Booster_Swapper, value, true); }

  // --- New game and the player record
  // Gives a new player the start amounts and starts the chalice and life timers.
  static void SetNewGameData();
  // Adds the currency's new-game amount to what is held, within the cap rules.
  static void SetNewGameData_IndividualCurrency(CurrencyID currency);

  // What the player record keeps of the wallet (save/records/SavedWallet.h).
  using SavedWallet = ::ashvale::SavedWallet;
  static SavedWallet GetSaveData();
  // Applies a loaded record: a chalice cap below 1 becomes the base energy storage (and is reported),
  // the caps are set, then the amounts (overflow allowed), then the chalice stamp; a record without a
  // stamp gets the live one written into it.
  static void ApplySaveData(SavedWallet& saved);
  // Makes the wallet the owner of the player record's wallet part (GetSaveData on save,
  // ApplySaveData on load). Done by Init and by the game root.
  static void InstallPlayerDataOwner();

  // --- The flows many features share (CurrencyFlows.cpp); dialogs go through the popup queue.
  // The not-enough-gems flow: remembers the flag; while purchases are barred a notice; in the tabbed
  // shop or a dragon house the gem shop at once; otherwise the not-enough-gems dialog, whose closing
  // opens the gem shop.
  static void ShowNotEnoughPremiumCurrency(bool openUberShopAfterComplete);
  // Opens the gem shop of the current place (Arcadia, dragon house, tabbed shop, else the gem-shop
  // dialog), then closes the older shop screen when the flow asked for it.
  static void NotEnoughPremiumCurrency_ModalClosedCallback();
  // The purchase confirmation that refills chalices for gems; nothing while chalices are full.
  static void ShowRefillEnergyDialog();
  // The same offer after the sound of missing chalices, with the way back to the camp on cancel;
  // nothing while chalices are full. The amount needed is not shown.
  static void ShowNotEnoughEnergyDialog(std::int64_t energyNeeded);
  // Pays CostToRefillEnergy in gems and fills the chalices (earn and spend events, sound, effect on
  // the HUD's chalice icon, essential save); does nothing when the gems do not suffice.
  static void Event_EnergyRefillPurchaseRequested();
  // On the world map with a camp unlocked: the dialog that offers to play the camp instead.
  static void Event_BuyEnergyCancelledAfterNotEnoughEnergyDialog();
  static void Event_BuyEnergyCancelledAfterNotEnoughEnergyDialog_PressedPlayCamp();
  // The translated name of the currency, singular or plural; empty for currencies without a name.
  static std::string GetCurrencyLocKey(CurrencyID currencyType, bool plural);

  static constexpr const char* k_premiumShopDialog = "Modal_Premium_Shop";
  static constexpr const char* k_chalicePurchaseParticles = "ParticleRoot_ChalicePurchase";
  static constexpr const char* k_goToCampFocalObject = "Tutorial_GoToCamp";

  // --- Shop badges (through the game's services; an exception is recorded and swallowed)
  static void UpdateShopPips();
  static void UpdateShopBanners();

  // --- What the wallet asks of the layers above it, given by the game root at start-up (and by
  // tests); until then the services' defaults hold. The wallet's flows read them from here.
  static const WalletServices& Services() { return Current().m_services; }
  static void InstallServices(WalletServices services) { Current().SetServices(std::move(services)); }
  // Replaces this wallet's services (whoever holds the wallet: the game's context, a test).
  void SetServices(WalletServices services) { m_services = std::move(services); }
  // Purchases are allowed (the services' purchase switch).
  static bool CanMakePurchase() { return Current().m_services.CanMakePurchase(); }

 private:
  static void RaiseCurrencyChanged(CurrencyID currency);
  static void RefreshShopBadges();
  static Amount Store(CurrencyID currency, Amount amount);
  static Amount BaseStorage(CurrencyID currency);
  WalletServices m_services;
};

}  // namespace ashvale
