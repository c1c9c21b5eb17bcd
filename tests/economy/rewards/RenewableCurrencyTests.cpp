#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RewardsTestSupport.h"
#include "economy/rewards/Component_UGUI_ModalDialogW2EOrPurchase.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/LogCapture.h"

namespace ashvale::rewards_test {
namespace {

constexpr CurrencyID kEnergy = CurrencyID::DragonMission_Energy;

// Mission energy: soft cap 10, hard cap 15, starts with `initial`, 1 every 600 s; a video refills to
// the soft cap, gems refill to the soft cap at 5 gems per 900 s missing.
std::vector<std::string> EnergyRow(const std::string& initial = "10", const std::string& rate = "600",
                                   const std::string& amount = "1", const std::string& unit = "900") {
  return {"DragonMission_Energy",
          "10",
          "15",
          initial,
          rate,
          amount,
          "Full",
          "0",
          "Full",
          "0",
          "5",
          unit,
          "",
          "",
          "",
          "",
          "",
          ""};
}

class RenewableCurrencyTest : public RewardsFixture {
 protected:
  // The boot: the sheet at the Currencies step, then the player record's load.
  void Boot(const std::vector<std::string>& row = EnergyRow(), const SaveData_PlayerData& record = {}) {
    sheets[RenewableCurrencyManager::kDataSheetName] = std::make_shared<ExcelTextDataObject>(Sheet({row}));
    renewables.Init();
    renewables.OnLoad(record);
  }

  // The saved state of mission energy: its amount and its last step `ago` seconds back.
  void SetState(Currencies::Amount amount, std::int64_t ago) {
    Hold(kEnergy, amount);
    SaveData_PlayerData record;
    SaveData_RenewableCurrencies saved;
    SaveData_RenewableCurrency energy;
    energy.CurrencyID = kEnergy;
    energy.Amount = static_cast<std::int32_t>(amount);
    energy.LastUpdateTimeS = now - ago;
    energy.DidInitialize = true;
    saved.RenewableCurrencies.push_back(energy);
    record.RenewableCurrenciesSaveData = saved.Export();
    renewables.OnLoad(record);
  }

  const SaveData_RenewableCurrency& Record() const { return renewables.renewableCurrencies().at(0); }
};

TEST_F(RenewableCurrencyTest, ANewGameStartsFullWithTheCapAtTheSoftCapAndTheClockStopped) {
  Boot();
  EXPECT_TRUE(renewables.IsRenewableCurrency(kEnergy));
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(kEnergy), 10);
  EXPECT_EQ(Held(kEnergy), 10);
  EXPECT_EQ(Record().Amount, 10);
  EXPECT_TRUE(Record().DidInitialize);
  renewables.Update();
  EXPECT_EQ(Record().LastUpdateTimeS, -1);
}

// Each step moves the clock, maybe spends, runs the deferred events and the frame's update, then
// checks the amount and the clock.
TEST_F(RenewableCurrencyTest, RefillsStepByStepOnTheSynchronisedClock) {
  struct Step {
    std::int64_t advance;
    Currencies::Amount spend;
    Currencies::Amount amount;
    std::int64_t lastStepAgo;  // -1: the clock is stopped
  };
  const std::vector<Step> steps = {
      {0, 0, 4, 1900},  // loaded at 4 of 10, the last step 1,900 s ago: not yet granted
      {0, -1, 7, 0},    // the next frame grants floor(3.17) = 3 and restarts the clock, dropping 100 s
      {599, -1, 7, 599}, {1, -1, 8, 0},  {1200, -1, 10, 0},  // two steps reach the soft cap
      {0, -1, 10, -1},                                       // the next frame stops the clock
      {5000, 1, 9, 0},                                       // a spend from full starts the clock at the spend
      {599, -1, 9, 599}, {1, -1, 10, 0},
  };
  Boot();
  SetState(4, 1900);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    now += step.advance;
    if (step.spend > 0) ASSERT_TRUE(Currencies::Charge(kEnergy, step.spend).charged);
    if (i > 0) {
      DeliverEvents();
      renewables.Update();
    }
    EXPECT_EQ(Held(kEnergy), step.amount);
    if (step.lastStepAgo < 0) {
      EXPECT_EQ(Record().LastUpdateTimeS, -1);
    } else {
      EXPECT_EQ(Record().LastUpdateTimeS, now - step.lastStepAgo);
    }
  }
  EXPECT_GE(saves, 4);  // every grant saves the player file
}

TEST_F(RenewableCurrencyTest, TimeQueriesAndTheGemPrice) {
  struct Case {
    Currencies::Amount amount;
    std::int64_t lastStepAgo;  // -1: stopped
    std::int64_t untilFull;
    std::int64_t nextRenew;
    std::int32_t gemCost;
  };
  const std::vector<Case> cases = {
      {7, 100, 1700, 500, 10},                           // 1,700 s at 5 gems per 900 s: ceil(1.89) x 5
      {9, 0, 600, 600, 5},     {9, 700, -100, -100, 0},  // a due step not yet granted
      {10, -1, 0, 0, 0},                                 // full, clock stopped
      {12, -1, 0, 0, 0},                                 // above the soft cap
  };
  Boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " of 10, last step " + std::to_string(c.lastStepAgo) + " s ago");
    SetState(c.amount, 0);
    if (c.lastStepAgo < 0) {
      renewables.Update();
    } else {
      SaveData_PlayerData record;
      renewables.OnSave(record);
      SaveData_RenewableCurrencies saved(*record.RenewableCurrenciesSaveData);
      saved.RenewableCurrencies[0].LastUpdateTimeS = now - c.lastStepAgo;
      record.RenewableCurrenciesSaveData = saved.Export();
      renewables.OnLoad(record);
    }
    EXPECT_EQ(renewables.GetSecondsUntilFull(kEnergy), c.untilFull);
    EXPECT_EQ(renewables.GetSecondsUntilNextRenew(kEnergy), c.nextRenew);
    EXPECT_EQ(renewables.GetRefillGemCost(kEnergy), c.gemCost);
  }
  EXPECT_EQ(renewables.GetSecondsUntilFull(CurrencyID::Stone), 0);
  EXPECT_EQ(renewables.GetRefillGemCost(CurrencyID::Stone), 0);
}

TEST_F(RenewableCurrencyTest, ReloadingTheDataFiveTimesLeavesTheCapAtTheSoftCap) {
  testing_support::LogCapture log;
  Boot();
  SaveData_PlayerData record;
  renewables.OnSave(record);
  for (int i = 0; i < 5; ++i) {
    renewables.Init();          // the sheet again: the currency is registered already
    renewables.OnLoad(record);  // a reload from save
  }
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(kEnergy), 10);
  EXPECT_EQ(renewables.renewableCurrencies().size(), 1u);
  EXPECT_EQ(log.Count("Trying to register renewable currency DragonMission_Energy twice!"), 5);
  EXPECT_EQ(Held(kEnergy), 10);  // the first-time amount is given once
}

TEST_F(RenewableCurrencyTest, RefreshRatesAmountsAndPriceUnitsOfZeroOrLessAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::string> row;
  };
  const std::vector<Case> cases = {
      {"rate 0", EnergyRow("10", "0")},
      {"rate -600", EnergyRow("10", "-600")},
      {"amount 0", EnergyRow("10", "600", "0")},
      {"amount -1", EnergyRow("10", "600", "-1")},
      {"unit 0", EnergyRow("10", "600", "1", "0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::LogCapture log;
    RenewableCurrencyManager manager(&w2e, rewardServices);
    const auto refused = Sheet({c.row});
    manager.ImportConfig(&refused);
    manager.OnLoad(SaveData_PlayerData{});
    EXPECT_FALSE(manager.IsRenewableCurrency(kEnergy));
    EXPECT_EQ(manager.Config(kEnergy), nullptr);
    EXPECT_TRUE(log.Contains("must be above 0; the row is refused"));
    manager.Update();  // nothing to refill, nothing divided by zero
    EXPECT_EQ(manager.GetRefillGemCost(kEnergy), 0);
  }
}

TEST_F(RenewableCurrencyTest, AnExperimentOverrideOfZeroKeepsTheRawRate) {
  struct Overrides final : AshvaleAppConfig::ExperimentOverrides {
    bool GetBoolOrDefault(std::string_view, std::string_view, bool value) const override { return value; }
    int GetIntOrDefault(std::string_view, std::string_view variable, int value) const override {
      if (variable == "rate") return 0;
      if (variable == "cap") return 20;
      return value;
    }
  } overrides;
  rewardServices->experiments = [&overrides]() -> const AshvaleAppConfig::ExperimentOverrides* { return &overrides; };
  auto row = EnergyRow();
  row[12] = "exp";
  row[13] = "rate";
  row[14] = "cap";
  testing_support::LogCapture log;
  Boot(row);
  EXPECT_EQ(renewables.Config(kEnergy)->RefreshRateS(), 600);
  EXPECT_EQ(renewables.GetCurrencySoftMax(kEnergy), 20);
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(kEnergy), 20);
  EXPECT_TRUE(log.Contains("is not above 0; 600 is kept"));
}

TEST_F(RenewableCurrencyTest, TheStateTravelsInThePlayerRecordAndClosedTimeIsGrantedNextFrame) {
  Boot();
  SetState(1, 1900);
  renewables.Update();  // a grant saves at once, before the change event reached the manager
  ASSERT_EQ(Held(kEnergy), 4);
  SaveData_PlayerData record;
  renewables.OnSave(record);
  const SaveData_RenewableCurrencies saved(*record.RenewableCurrenciesSaveData);
  ASSERT_EQ(saved.RenewableCurrencies.size(), 1u);
  EXPECT_EQ(saved.RenewableCurrencies[0].Amount, 4);
  EXPECT_EQ(saved.RenewableCurrencies[0].LastUpdateTimeS, now);

  // The next start, 1,900 s later.
  now += 1900;
  const WalletServices services = Currencies::Services();
  ownWallet.reset();
  ownWallet = std::make_unique<wallet_test::OwnWallet>(services);
  Currencies::Init();
  RenewableCurrencyManager next(&w2e, rewardServices);
  next.Init();
  next.OnLoad(record);
  EXPECT_EQ(Held(kEnergy), 4);
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(kEnergy), 10);
  next.Update();
  EXPECT_EQ(Held(kEnergy), 7);
}

TEST_F(RenewableCurrencyTest, GemRefillsPayForTheMissingTimeAndNeverTakeWhatIsThere) {
  Boot();
  SetState(7, 100);
  Hold(CurrencyID::Premium, 9);
  renewables.TryPurchaseCurrencyRefill(kEnergy);  // 10 gems needed
  EXPECT_EQ(notEnoughGems, 1);
  EXPECT_EQ(Held(CurrencyID::Premium), 9);
  EXPECT_EQ(Held(kEnergy), 7);

  Hold(CurrencyID::Premium, 25);
  renewables.TryPurchaseCurrencyRefill(kEnergy);
  EXPECT_EQ(Held(CurrencyID::Premium), 15);
  EXPECT_EQ(Held(kEnergy), 10);

  // Above the soft cap a full refill has nothing to give: nothing is charged or taken.
  Hold(kEnergy, 12);
  renewables.TryPurchaseCurrencyRefill(kEnergy);
  EXPECT_EQ(Held(CurrencyID::Premium), 15);
  EXPECT_EQ(Held(kEnergy), 12);

  // A credit past the wallet cap is kept up to the hard cap and the rest comes back.
  EXPECT_EQ(Currencies::UpdateCurrencyAmount(kEnergy, 5, false), 2);
  EXPECT_EQ(Held(kEnergy), 15);
}

TEST_F(RenewableCurrencyTest, AVideoRefillGrantsWhatIsMissingWhenItCompletes) {
  const auto rates = Sheet({{"Rate", "0", "-1", "0", "0"}});
  const auto features = Sheet({{"RefillRenewableCurrency", "Rate", "", "", "refill", ""}});
  w2e.LoadRateConfigs(&rates);
  w2e.LoadFeatures(&features);
  w2e.Init();
  Boot();
  SetState(3, 0);
  ASSERT_TRUE(renewables.TryW2ERefillCurrency(kEnergy));
  now += 1200;
  renewables.Update();  // two steps while the video plays
  EXPECT_EQ(Held(kEnergy), 5);
  ads.CompleteAll();
  EXPECT_EQ(Held(kEnergy), 10);
  ASSERT_FALSE(funnel.empty());
  EXPECT_EQ(funnel.front().gems, 25);  // the price of the 7 missing at the start: ceil(4200 / 900) x 5
}

TEST_F(RenewableCurrencyTest, TheRefillDialogOffersWhatIsPossible) {
  Boot();
  SetState(7, 100);
  // Purchases barred and no video: nothing opens.
  purchasesAllowed = false;
  ads.fill = false;
  renewables.ShowRefillCurrencyPopup(kEnergy, nullptr, nullptr);
  EXPECT_TRUE(popups.empty());

  // Full: nothing opens either.
  purchasesAllowed = true;
  Hold(kEnergy, 10);
  renewables.ShowRefillCurrencyPopup(kEnergy, nullptr, nullptr);
  EXPECT_TRUE(popups.empty());

  Hold(kEnergy, 7);
  Hold(CurrencyID::Premium, 30);
  int purchased = -1;
  renewables.ShowRefillCurrencyPopup(kEnergy, nullptr, [&](std::int32_t cost) { purchased = cost; });
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popupModes[0], PopupAdditionMode::STACK);
  auto* definition = dynamic_cast<Component_UGUI_ModalDialogW2EOrPurchase::ModalDefinition*>(popups[0].get());
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->PrefabName, "ModalW2EOrPurchase");
  EXPECT_FALSE(definition->ObscureScreen);
  EXPECT_FALSE(definition->W2EEnabled);
  EXPECT_TRUE(definition->PurchaseEnabled);
  EXPECT_EQ(definition->PurchaseCost, 10);
  definition->PurchaseCallback();
  EXPECT_EQ(purchased, 10);
  EXPECT_EQ(Held(kEnergy), 10);
  EXPECT_EQ(Held(CurrencyID::Premium), 20);
}

}  // namespace
}  // namespace ashvale::rewards_test
