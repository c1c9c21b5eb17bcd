// The wallet: cap rules of a change, charges, the long credit's events, caps of storage buildings,
// direct sets and the new-game amounts.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "WalletTestSupport.h"
#include "app/AVConsts.h"
#include "app/Context.h"

namespace ashvale::wallet_test {
namespace {

using Amount = Currencies::Amount;
// Lets a row sit 5 below the largest amount, where adding 10 would overflow a signed integer.
constexpr Amount kMax = std::numeric_limits<Amount>::max();

class CurrenciesTest : public WalletFixture {};

TEST_F(CurrenciesTest, AChangeFollowsTheCapRules) {
  // One change: the wallet before it, the call, and what must hold after. The remainder is what
  // the call answers, the part that did not fit; events counts the announcements.
  struct Case {
    const char* name;
    CurrencyID currency;
    Amount held;
    std::optional<Amount> rawCap;  // none: the cap Init gave
    std::optional<float> boost;
    Amount delta;
    bool isNewGame;
    Amount stored;
    Amount remainder;
    Amount rawCapAfter;
    std::size_t events;
  };
  // Coins and stone stop at the cap: 95 + 10 stores 100 and answers 5. Gems and dust lift the cap
  // instead. A boost multiplies the cap and drops the fraction, so 75 x 1.5 = 112.5 gives 112, and
  // 100 + 20 leaves 8 over; the stored cap stays 75. Near the type's limit the amount stops at the
  // maximum with no remainder.
  const Case cases[] = {
      {"coins past the cap", CurrencyID::Emblems, 95, std::nullopt, std::nullopt, 10, false, 100, 5, 100, 1},
      {"coins already full", CurrencyID::Emblems, 100, std::nullopt, std::nullopt, 10, false, 100, 10, 100, 0},
      {"gems past the cap raise it", CurrencyID::Premium, 490, std::nullopt, std::nullopt, 20, false, 510, 0, 510, 1},
      {"dust past the cap raises it", CurrencyID::Dust, 0, std::nullopt, std::nullopt, 50, false, 50, 0, 50, 1},
      {"a boost of 1.005 is ignored", CurrencyID::Emblems, 70, 75, 1.005f, 10, false, 75, 5, 75, 1},
      {"a boost of 1.5 makes 75 into 112", CurrencyID::Emblems, 100, 75, 1.5f, 20, false, 112, 8, 75, 1},
      {"a boost of 1.25 makes 75 into 93", CurrencyID::Stone, 90, 75, 1.25f, 10, false, 93, 7, 75, 1},
      {"gems are never boosted", CurrencyID::Premium, 0, 75, 1.5f, 100, false, 100, 0, 100, 1},
      {"new-game chalices pass the cap", CurrencyID::Energy, 30, std::nullopt, std::nullopt, 8, true, 38, 0, 30, 1},
      {"full chalices take nothing", CurrencyID::Energy, 30, std::nullopt, std::nullopt, 8, false, 30, 8, 30, 0},
      {"no wallet entry counts as full", CurrencyID::Rewarded, 0, std::nullopt, std::nullopt, 5, false, 0, 5, -1, 0},
      {"a charge stops at 0", CurrencyID::Stone, 30, std::nullopt, std::nullopt, -50, false, 0, 0, 100, 1},
      {"a huge credit saturates", CurrencyID::Premium, kMax - 5, kMax, std::nullopt, 10, false, kMax, 0, kMax, 1},
      {"a huge cap takes a huge credit", CurrencyID::Emblems, kMax - 5, kMax, std::nullopt, 10, false, kMax, 0, kMax,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts caps and amounts back, since some rows raise a cap. Rows with nothing held rely on it
    // too, as Hold is skipped for 0.
    Currencies::Init();
    if (c.rawCap) Currencies::ForceSetCurrencyCap(c.currency, *c.rawCap);
    if (c.held) Hold(c.currency, c.held);
    boost = c.boost;
    // Cleared after the setup, so only announcements of the tested call are counted.
    changed.clear();
    EXPECT_EQ(Currencies::UpdateCurrencyAmount(c.currency, c.delta, c.isNewGame), c.remainder);
    EXPECT_EQ(Held(c.currency), c.stored);
    EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(c.currency), c.rawCapAfter);
    // ASSERT, because the next line indexes the list.
    ASSERT_EQ(changed.size(), c.events);
    if (c.events) EXPECT_EQ(changed[0], c.currency);
  }
}

TEST_F(CurrenciesTest, AChargeTakesTheWholeAmountOrNothing) {
  struct Case {
    const char* name;
    Amount held;
    Amount cost;
    bool purchases;
    bool charged;
    Amount left;
  };
  // A change of -50 on 30 stops at 0, but a charge of 50 is refused whole. A negative cost is
  // refused as well, so a charge cannot add currency, and barred purchases refuse even a cost of 0
  // gems.
  const Case cases[] = {
      {"enough", 50, 40, true, true, 10},
      {"exactly enough", 40, 40, true, true, 0},
      {"too little", 30, 50, true, false, 30},
      {"a negative cost", 40, -5, true, false, 40},
      {"purchases barred", 50, 40, false, false, 50},
      {"nothing, purchases barred", 50, 0, false, false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(CurrencyID::Premium, c.held);
    purchasesAllowed = c.purchases;
    gemsSpent = 0;
    spent.clear();
    const CurrencySource chest{"Chest_1", 7, std::nullopt};
    // Asked before the charge alters the balance; both must agree in each row.
    EXPECT_EQ(Currencies::CanAfford(CurrencyID::Premium, c.cost), c.charged);
    const auto result = Currencies::Charge(CurrencyID::Premium, c.cost, EnumEconSpendType::UNLOCK, &chest);
    EXPECT_EQ(result.charged, c.charged);
    EXPECT_EQ(result.removed, c.charged ? c.cost : 0);
    EXPECT_EQ(Held(CurrencyID::Premium), c.left);
    EXPECT_EQ(gemsSpent, c.charged ? c.cost : 0) << "only gems actually removed count as spent";
    ASSERT_EQ(spent.size(), c.charged ? 1u : 0u);
    if (c.charged) {
      EXPECT_EQ(spent[0].amount, c.cost);
      EXPECT_EQ(spent[0].objectDefinition, "Chest_1");
      EXPECT_EQ(spent[0].itemId, 7);
      // The source names no level, so this comes from the wallet's surroundings.
      EXPECT_EQ(spent[0].levelId, "Level_Home");
    }
  }
  // Barred purchases bar gems only.
  purchasesAllowed = false;
  Hold(CurrencyID::Emblems, 10);
  EXPECT_TRUE(Currencies::Charge(CurrencyID::Emblems, 10).charged);
  EXPECT_EQ(Held(CurrencyID::Emblems), 0);
}

TEST_F(CurrenciesTest, ALongCreditAnnouncesItselfTwiceAndCountsTheLevelCredit) {
  const CurrencySource sold{"Plant_3", 42, std::nullopt};
  Hold(CurrencyID::Emblems, 95);
  // Of the 10 coins 5 fit under the cap of 100. The answer is what was left over, while the event
  // below reports what was added.
  EXPECT_EQ(Currencies::Credit(CurrencyID::Emblems, 10, EnumEconEarnType::SELL, &sold), 5);
  EXPECT_EQ(changed, (std::vector<CurrencyID>{CurrencyID::Emblems, CurrencyID::Emblems}));
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0].amount, 5);
  EXPECT_EQ(earned[0].earnType, EnumEconEarnType::SELL);
  EXPECT_EQ(earned[0].objectDefinition, "Plant_3");
  EXPECT_EQ(earned[0].itemId, 42);
  // Counts credits, not coins: the 5 coins add 1, and the refused credit below adds another.
  EXPECT_EQ(levelCredits[CurrencyID::Emblems], 1);

  // Refused because full: an event of 0, the statistic and one announcement.
  changed.clear();
  earned.clear();
  EXPECT_EQ(Currencies::Credit(CurrencyID::Emblems, 10, EnumEconEarnType::SELL, &sold), 10);
  EXPECT_EQ(changed.size(), 1u);
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0].amount, 0);
  EXPECT_EQ(levelCredits[CurrencyID::Emblems], 2);

  // A duplicate case reports the duplicated template; a redeemed code sends nothing of its own;
  // chalices count no level statistic.
  earned.clear();
  const CurrencySource dupe{"ProgressionDupe_Case", 3, std::string("Dragon_2")};
  Currencies::Credit(CurrencyID::Premium, 5, EnumEconEarnType::COLLECT, &dupe);
  // Adds its 5 gems without an event, so the second event below belongs to the chalice credit.
  Currencies::Credit(CurrencyID::Premium, 5, EnumEconEarnType::CRM_CODE_REDEEM, nullptr);
  Currencies::Credit(CurrencyID::Energy, 0, EnumEconEarnType::TIME_PASS, nullptr);
  ASSERT_EQ(earned.size(), 2u);
  // The credit was passed as COLLECT; the event says DUPLICATE and names the template from the
  // source's third field.
  EXPECT_EQ(earned[0].earnType, EnumEconEarnType::DUPLICATE);
  EXPECT_EQ(earned[0].objectDefinition, "Dragon_2");
  EXPECT_EQ(earned[1].currency, CurrencyID::Energy);
  // Without a source the item id is -1. The credit of 0 chalices is still reported.
  EXPECT_EQ(earned[1].itemId, -1);
  // count is used because operator[] would insert the missing key.
  EXPECT_EQ(levelCredits.count(CurrencyID::Energy), 0u);
  EXPECT_EQ(Held(CurrencyID::Premium), 10);

  // A negative credit takes nothing away.
  changed.clear();
  EXPECT_EQ(Currencies::Credit(CurrencyID::Premium, -4, EnumEconEarnType::COLLECT, nullptr), 0);
  EXPECT_EQ(Held(CurrencyID::Premium), 10);
  EXPECT_TRUE(changed.empty());
}

TEST_F(CurrenciesTest, StorageCapsNeverFallBelowTheBaseAndCutWhatNoLongerFits) {
  Currencies::ForceSetCurrencyCap(CurrencyID::Stone, 200);
  Hold(CurrencyID::Stone, 180);
  // The cap falls from 200 to 150, so 30 of the 180 held no longer fit; the answer is the amount
  // cut.
  EXPECT_EQ(Currencies::UpdateCurrencyCap(CurrencyID::Stone, -50), 30);
  EXPECT_EQ(Held(CurrencyID::Stone), 150);
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Stone), 150);
  // Below the base storage of 100 the cap stops at the base.
  EXPECT_EQ(Currencies::UpdateCurrencyCap(CurrencyID::Stone, -500), 50);
  // 150 - 500 stops at 100, which is why only 50 was cut.
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Stone), 100);
  EXPECT_EQ(Held(CurrencyID::Stone), 100);
  // A raise cuts nothing; gems are never cut.
  EXPECT_EQ(Currencies::UpdateCurrencyCap(CurrencyID::Stone, 40), 0);
  // Raised from the base: 100 + 40. The earlier cut below the base leaves no debt to be made up
  // first.
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Stone), 140);
  Currencies::ForceSetCurrencyCap(CurrencyID::Premium, 900);
  Hold(CurrencyID::Premium, 800);
  // Lowering the gem cap by 400 from 900 would leave it under the 800 held, and still nothing is
  // taken.
  EXPECT_EQ(Currencies::UpdateCurrencyCap(CurrencyID::Premium, -400), 0);
  EXPECT_EQ(Held(CurrencyID::Premium), 800);
  // A storage that is only full under the boost keeps its boosted amount.
  boost = 1.5f;
  Hold(CurrencyID::Emblems, 140);
  Currencies::ForceSetCurrencyCap(CurrencyID::Emblems, 200);
  // The raw cap falls to 100, but with the boost of 1.5 it holds 150, so 140 still fits.
  EXPECT_EQ(Currencies::UpdateCurrencyCap(CurrencyID::Emblems, -100), 0);
  EXPECT_EQ(Held(CurrencyID::Emblems), 140);
}

TEST_F(CurrenciesTest, ADirectSetFollowsItsOwnRules) {
  // The last argument decides whether the amount may pass the cap: without it 150 is cut to 100. A
  // negative amount becomes 0.
  Currencies::SetCurrencyAmount(CurrencyID::Emblems, 150, false);
  EXPECT_EQ(Held(CurrencyID::Emblems), 100);
  Currencies::SetCurrencyAmount(CurrencyID::Emblems, 150, true);
  EXPECT_EQ(Held(CurrencyID::Emblems), 150);
  Currencies::SetCurrencyAmount(CurrencyID::Emblems, -3, false);
  EXPECT_EQ(Held(CurrencyID::Emblems), 0);
  Currencies::SetCurrencyAmount(CurrencyID::TreasureTower_Token, 12, false);
  EXPECT_EQ(Held(CurrencyID::TreasureTower_Token), 12);
  // Tokens lift their own cap to the amount set, even without the flag.
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::TreasureTower_Token), 12);
  changed.clear();
  Currencies::SetCurrencyAmount(CurrencyID::Rewarded, 5, true);
  // A currency without a wallet entry does not get one, even with the flag, and nothing is
  // announced.
  EXPECT_FALSE(Currencies::CheckCurrencyAmountContainsKey(CurrencyID::Rewarded));
  EXPECT_TRUE(changed.empty());
}

TEST_F(CurrenciesTest, AFailingShopBadgeRefreshDoesNotUndoTheChange) {
  pipsThrow = true;
  EXPECT_NO_THROW(Currencies::Credit(CurrencyID::Emblems, 10));
  EXPECT_EQ(Held(CurrencyID::Emblems), 10);
  // Shows that the refresh was tried and threw; the credit and its announcement stand regardless.
  EXPECT_EQ(pipRefreshes, 1);
  EXPECT_EQ(changed.size(), 1u);
}

TEST_F(CurrenciesTest, OverflowOfCoinsAndStoneGoesToTheBoard) {
  // Answers whether something was dropped. A remainder of 0 drops nothing, and chalices have no
  // pickup on the board.
  EXPECT_TRUE(Currencies::HandleCurrencyRemainder(CurrencyID::Stone, 25));
  EXPECT_FALSE(Currencies::HandleCurrencyRemainder(CurrencyID::Emblems, 0));
  EXPECT_FALSE(Currencies::HandleCurrencyRemainder(CurrencyID::Energy, 4));
  EXPECT_EQ(dropped, (std::vector<std::pair<CurrencyID, std::int64_t>>{{CurrencyID::Stone, 25}}));
}

TEST_F(CurrenciesTest, ANewGameStartsWithItsAmountsAndTimers) {
  // A static setting, put back to 0 below so that it does not leak into other tests.
  Currencies::k_Booster_Initial_Value_Shovel = 3;
  Currencies::Init();
  Currencies::SetNewGameData();
  EXPECT_EQ(Held(CurrencyID::Emblems), 95);
  EXPECT_EQ(Held(CurrencyID::Stone), 30);
  EXPECT_EQ(Held(CurrencyID::Premium), 200);
  EXPECT_EQ(Held(CurrencyID::Energy), 38);  // base 30 + 8, past the cap
  EXPECT_EQ(Held(CurrencyID::Life), 5);
  EXPECT_EQ(Held(CurrencyID::Booster_Shovel), 3);
  EXPECT_TRUE(Currencies::Current().SaveApplied);
  ASSERT_TRUE(Currencies::SecondsUntilNextEnergy().has_value());
  // The tolerance of a second allows for the clock moving on between the start and this check.
  EXPECT_NEAR(static_cast<double>(*Currencies::SecondsUntilNextEnergy()), 60.0, 1.0);
  Currencies::k_Booster_Initial_Value_Shovel = 0;

  // The settings' initial gem amount replaces 200; a single currency's start is added within the caps.
  Context& context = Context::GetInstance();
  context.CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::No);
  ASSERT_TRUE(context.PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::SETTINGS__KEY__INITIAL_GEM_AMOUNT, 350,
                              IfExists::Update));
  Currencies::Init();
  EXPECT_EQ(Currencies::GetNewGameAmount(CurrencyID::Premium), 350);
  // The context is shared by the whole process, so the value is removed once it has been read.
  context.RemoveData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::SETTINGS__KEY__INITIAL_GEM_AMOUNT);
  Hold(CurrencyID::Emblems, 50);
  Currencies::SetNewGameData_IndividualCurrency(CurrencyID::Emblems);
  // The starting 95 is added to the 50 held, and the sum of 145 is cut at the cap of 100.
  EXPECT_EQ(Held(CurrencyID::Emblems), 100);
}

TEST_F(CurrenciesTest, ThePlayerRecordRoundTripsTheWallet) {
  Currencies::ForceSetCurrencyCap(CurrencyID::Emblems, 300);
  Hold(CurrencyID::Emblems, 250);
  Hold(CurrencyID::TreasureTower_Token, 4);
  Currencies::Current().NextEnergyTime = TimeStamp::AtUnixSeconds(1'700'000'000);
  Currencies::SavedWallet saved = Currencies::GetSaveData();
  EXPECT_EQ(saved.capEmblems, 300);
  EXPECT_EQ(saved.emblems, 250);
  EXPECT_EQ(saved.nextEnergyTimestamp, 1'700'000'000);

  int readjusted = 0;
  // Copied before the first wallet is released, so the second gets the same hooks with one
  // replaced.
  WalletServices services = Currencies::Services();
  services.sendReadjustChaliceCapEvent = [&readjusted] { ++readjusted; };
  // A wallet of its own, as a new game's, takes the record.
  ownWallet.reset();
  // The old wallet is released first, so that two are never installed together.
  ownWallet = std::make_unique<wallet_test::OwnWallet>(services);
  Currencies::Init();
  // A saved chalice cap of 0 is not taken over: the wallet keeps 30 and sends the readjust event
  // once.
  saved.capEnergy = 0;
  Currencies::ApplySaveData(saved);
  EXPECT_EQ(readjusted, 1);
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Energy), 30);
  EXPECT_EQ(Held(CurrencyID::Emblems), 250);
  EXPECT_EQ(Held(CurrencyID::TreasureTower_Token), 4);
  ASSERT_TRUE(Currencies::Current().NextEnergyTime.has_value());
  EXPECT_EQ(Currencies::Current().NextEnergyTime->Value(), 1'700'000'000u);
  EXPECT_TRUE(Currencies::Current().SaveApplied);
}

TEST_F(CurrenciesTest, RefillCostAndAffordability) {
  Hold(CurrencyID::Energy, 12);
  EXPECT_EQ(Currencies::CostToRefillEnergy(), 36);  // (30 - 12) x 2
  Hold(CurrencyID::Energy, 40);
  // Holding more than the cap costs nothing rather than giving a negative price.
  EXPECT_EQ(Currencies::CostToRefillEnergy(), 0);
  purchasesAllowed = false;
  EXPECT_FALSE(Currencies::CanAfford(CurrencyID::Premium, 0));
  EXPECT_TRUE(Currencies::CanAfford(CurrencyID::Emblems, 0));
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Rewarded), 0);
  // -1 marks a currency without a wallet entry. It counts as full, which is why a credit to it
  // comes back whole.
  EXPECT_EQ(Currencies::GetCurrencyCap(CurrencyID::Rewarded, true), -1);
  EXPECT_TRUE(Currencies::IsFull(CurrencyID::Rewarded));
  EXPECT_EQ(Currencies::GetIconPrefab(CurrencyID::Energy), "Energy_1");
}

// The greedy split of an amount into pickups, largest value first; what no value covers is answered
// as the remainder (the caller credits it).
TEST(CurrencyRewardsTest, TheGreedySplitTakesTheLargestValuesFirstAndAnswersTheRemainder) {
  // 137 splits into 100 + 25 + 5 + 5 + 1 + 1. With only 5 and 25, five 25s and two 5s make 135 and
  // 2 remain. A value of 0 has to be skipped, because taking it would never reduce the amount.
  const struct {
    const char* name;
    std::map<Amount, std::string> values;
    Amount amount;
    std::vector<std::string> names;
    Amount remainder;
  } cases[] = {
      {"1, 5, 25 and 100", {{1, "C1"}, {5, "C5"}, {25, "C25"}, {100, "C100"}}, 137,
       {"C100", "C25", "C5", "C5", "C1", "C1"}, 0},
      {"5 and 25 leave 2", {{5, "C5"}, {25, "C25"}}, 137, {"C25", "C25", "C25", "C25", "C25", "C5", "C5"}, 2},
      {"an exact amount", {{5, "C5"}, {25, "C25"}}, 50, {"C25", "C25"}, 0},
      {"below the smallest value", {{5, "C5"}}, 3, {}, 3},
      {"a value of 0 is passed over", {{0, "Zero"}, {10, "C10"}}, 25, {"C10", "C10"}, 5},
      {"no values", {}, 12, {}, 12},
      {"nothing to split", {{1, "C1"}}, 0, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // std::map sorts its keys in ascending order, so the largest value is the last entry.
    const Currencies::CurrencyRewards rewards = Currencies::GetCurrencyRewards(c.values, c.amount);
    EXPECT_EQ(rewards.names, c.names);
    EXPECT_EQ(rewards.remainder, c.remainder);
  }
}

}  // namespace
}  // namespace ashvale::wallet_test
