#pragma once

// A wallet over known base storage amounts, with the game's services recorded: the events raised,
// the economy events sent, the level credits counted and the overflows handed to the board; a
// preference store in memory for the chalice test data and a server clock whose offset the test sets.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "support/PreferenceStoreDouble.h"
#include "core/DateTimeUtils.h"
#include "core/Globals.h"
#include "core/ITimerService.h"
#include "economy/ChaliceTestManager.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/hooks/UIGameHooks.h"

namespace ashvale::wallet_test {

class MemoryPreferences : public testing_support::PreferenceStoreDouble {
 public:
  std::map<std::string, std::string, std::less<>> strings;
  int flushes = 0;

  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    const auto it = strings.find(key);
    return it == strings.end() ? std::string(defaultValue) : it->second;
  }
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override {
    strings[std::string(key)] = std::string(value);
    if (flush == PreferenceFlush::Now) ++flushes;
  }
};

// Only the server offset and the dirty flag matter to the clocks.
class FakeTimerService final : public ITimerService {
 public:
  double delta = 0.0;
  bool dirty = true;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool isDirty() const override { return dirty; }
  void AddTimer(TimerData, TimerStart) override {}
  std::optional<TimerData> GetTimer(const std::string&) override { return std::nullopt; }
  void RemoveTimer(const std::string&) override {}
  std::optional<std::vector<std::string>> GetTimerIDList() const override { return std::nullopt; }
  bool AddListener(const std::string&, TimerCallback) override { return false; }
  void RemoveListener(const std::string&) override {}
  void RemoveAllListeners() override {}
  bool HasListener(const std::string&) const override { return false; }
  void StartTimer(const std::string&) override {}
  void StopTimer(const std::string&) override {}
  void UpdateRemoteTime() override {}
  bool IsRemoteTimeDirty() const override { return dirty; }
  void MarkRemoteTimeDirty() override { dirty = true; }
  void MarkRemoteTimeClear() override { dirty = false; }
  double RemoteLastUpdatedTime() const override { return 0.0; }
  UtcDateTime RemoteLastUpdatedLocalTime() const override { return {}; }
  double RemoteLocalTimeDelta() const override { return delta; }
  UtcDateTime UtcNow() const override { return DateTimeUtils::DeviceUtcNow() + DateTimeUtils::FromSeconds(delta); }
};

class WalletFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Texts are read once the load's language set-up has marked the localisation runtime ready.
    platform::LocalizationRuntime::MarkInitialized();
    Globals::CurrencyBaseStorageAmounts.Clear();
    for (const auto& [currency, amount] :
         std::vector<std::pair<CurrencyID, std::int32_t>>{{CurrencyID::Emblems, 100},
                                                          {CurrencyID::Stone, 100},
                                                          {CurrencyID::Premium, 500},
                                                          {CurrencyID::Energy, 30},
                                                          {CurrencyID::Life, 5},
                                                          {CurrencyID::Dust, 0},
                                                          {CurrencyID::DragonMission_Energy, 0},
                                                          {CurrencyID::TreasureTower_Token, 0},
                                                          {CurrencyID::Booster_Shovel, 99},
                                                          {CurrencyID::Booster_Bomb, 99},
                                                          {CurrencyID::Booster_Swapper, 99}}) {
      Globals::CurrencyBaseStorageAmounts.Set(currency, amount);
    }
    // The fixture's own wallet, empty, with the recording services.
    ownWallet = std::make_unique<OwnWallet>(RecordedWalletServices());
    Currencies::_k_energyEveryNSeconds = 60;
    Currencies::k_energyCostInPremium = 2;
    Currencies::Init();
  }

  void TearDown() override {
    ownWallet.reset();
    Globals::CurrencyBaseStorageAmounts.Clear();
    Currencies::_k_energyEveryNSeconds = 0;
    Currencies::k_energyCostInPremium = 0;
    PopupQueue::Current().gameHooks.reset();
  }

  WalletServices RecordedWalletServices() {
    WalletServices services;
    services.canMakePurchase = [this] { return purchasesAllowed; };
    // The dialogs' presets ask the same switch through the popup queue in use, as the game answers
    // both from one.
    UIGameHooks hooks;
    hooks.canMakePurchase = [this] { return purchasesAllowed; };
    PopupQueue::Current().gameHooks = std::make_shared<const UIGameHooks>(std::move(hooks));
    services.canApplyBoosts = [this] { return boost.has_value(); };
    // A boost in force stands for an active gold pass here.
    services.isGoldPassActive = [this] { return boost.has_value(); };
    services.getBoost = [this](SeasonQuestRewardType type) {
      return type == SeasonQuestRewardType::StorageBoost ? boost.value_or(1.0f) : energyBoost;
    };
    services.raiseSystemEvent = [this](SystemEventType type, BoxedValue data) {
      if (type == SystemEventType::CurrencyChanged && data.Is<CurrencyID>()) changed.push_back(*data.As<CurrencyID>());
    };
    services.sendEconEarnEvent = [this](const EconEarnEvent& event) { earned.push_back(event); };
    services.sendEconSpendEvent = [this](const EconSpendEvent& event) { spent.push_back(event); };
    services.addGemsSpent = [this](std::int64_t gems) { gemsSpent += gems; };
    services.currentLevelId = [] { return std::string("Level_Home"); };
    services.countLevelCredit = [this](CurrencyID currency) { ++levelCredits[currency]; };
    services.dropCurrencyRemainder = [this](CurrencyID currency, std::int64_t amount) {
      dropped.emplace_back(currency, amount);
      return true;
    };
    services.updateShopPips = [this] {
      ++pipRefreshes;
      if (pipsThrow) throw std::runtime_error("shop menu is gone");
    };
    return services;
  }

  // The fixture's own wallet.
  Currencies& Wallet() { return **ownWallet; }
  static Currencies::Amount Held(CurrencyID currency) { return Currencies::GetCurrencyAmount(currency); }
  static void Hold(CurrencyID currency, Currencies::Amount amount) {
    Currencies::Current().CurrencyAmounts.Set(currency, amount);
  }

  // The fixture's own terms and language state, not ready until SetUp marks them.
  testing_support::OwnTerms ownTerms;
  MemoryPreferences preferences;
  // The fixture's own chalice manager, reading the fixture's preferences.
  testing_support::OwnSlot<ChaliceTestManager> chalice{[this] { return &preferences; }};
  std::unique_ptr<OwnWallet> ownWallet;
  bool purchasesAllowed = true;
  std::optional<float> boost;  // the storage boost while boosts apply; none: no boosts
  float energyBoost = 1.0f;
  bool pipsThrow = false;
  int pipRefreshes = 0;
  std::vector<CurrencyID> changed;
  std::vector<EconEarnEvent> earned;
  std::vector<EconSpendEvent> spent;
  std::int64_t gemsSpent = 0;
  std::map<CurrencyID, int> levelCredits;
  std::vector<std::pair<CurrencyID, std::int64_t>> dropped;
};

}  // namespace ashvale::wallet_test
