// The wallet's earn and spend operations: a charge never takes more than the wallet holds, gems
// cannot be spent while purchases are barred, and every change reaches the listeners once.

#include <gtest/gtest.h>

#include <vector>

#include "economy/Currencies.h"
#include "economy/CurrencyWallet.h"

namespace ashvale {
namespace {

// Listens to the wallet from SetUp on and collects each reported change, so a test can check both
// the balance and what the listeners were told. The wallet is static state, hence the reset before
// and after each test.
class CurrencyWalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Currencies::ResetWallet();
    CurrencyWallet::Reset();
    CurrencyWallet::AddChangeListener([this](const CurrencyWallet::Change& change) { changes.push_back(change); });
  }
  void TearDown() override {
    Currencies::ResetWallet();
    CurrencyWallet::Reset();
  }
  std::vector<CurrencyWallet::Change> changes;
};

TEST_F(CurrencyWalletTest, AChargeTakesOnlyWhatTheWalletHolds) {
  struct Case {
    const char* name;
    int held;
    int cost;
    bool barred;
    bool charged;
    int left;
  };
  const Case cases[] = {
      {"enough", 50, 40, false, true, 10},           {"exactly enough", 40, 40, false, true, 0},
      {"too little", 39, 40, false, false, 39},      {"negative cost", 40, -5, false, false, 40},
      {"purchases barred", 50, 40, true, false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changes.clear();
    // Set after changes was cleared, yet the refused rows expect an empty list: setting an amount
    // directly must not reach the listeners.
    Currencies::CurrencyAmounts.Set(CurrencyID::Premium, c.held);
    CurrencyWallet::PurchasesBarred = c.barred;
    EXPECT_EQ(CurrencyWallet::CanAfford(CurrencyID::Premium, c.cost), c.charged);
    EXPECT_EQ(CurrencyWallet::Charge(CurrencyID::Premium, c.cost, CurrencySpendType::UNLOCK, "Chest", 7), c.charged);
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), c.left);
    ASSERT_EQ(changes.size(), c.charged ? 1u : 0u);
    if (c.charged) {
      EXPECT_EQ(changes[0].delta, -c.cost);
      EXPECT_TRUE(changes[0].isCharge);
      EXPECT_EQ(changes[0].item, "Chest");
      EXPECT_EQ(changes[0].guid, 7u);
    }
  }
  // Barring purchases bars gems only.
  Currencies::CurrencyAmounts.Set(CurrencyID::Emblems, 10);
  // PurchasesBarred is still true from the last row, so this charge of Emblems goes through while
  // the bar is on.
  EXPECT_TRUE(CurrencyWallet::Charge(CurrencyID::Emblems, 10, CurrencySpendType::UNLOCK, "x", 0));
  // Two rows took 40 gems each, which makes 80. The refused charges and the 10 Emblems do not
  // count.
  EXPECT_EQ(CurrencyWallet::GemsSpent, 80);
}

TEST_F(CurrencyWalletTest, ACreditAddsEverythingThatFitsAndAnswersTheRest) {
  EXPECT_EQ(CurrencyWallet::Credit(CurrencyID::Emblems, 5, CurrencyEarnType::SELL, "Stone_1", 3), 0);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 5);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].delta, 5);
  EXPECT_EQ(changes[0].earnType, CurrencyEarnType::SELL);
  // A negative credit changes nothing and answers 0, not the -3 as a rest.
  EXPECT_EQ(CurrencyWallet::Credit(CurrencyID::Emblems, -3, CurrencyEarnType::SELL, "x", 0), 0);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 5);
  // The amount never overflows.
  Currencies::CurrencyAmounts.Set(CurrencyID::Dust, 2147483640);
  // Up to the limit of 2147483647 there is room for 7, so 3 of the 10 come back.
  EXPECT_EQ(CurrencyWallet::Credit(CurrencyID::Dust, 10, CurrencyEarnType::SELL, "x", 0), 3);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Dust), 2147483647);
}

}  // namespace
}  // namespace ashvale
