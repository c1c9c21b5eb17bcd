// The event-currency store: values, maximums and the error of a currency never set.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "economy/QVCurrencyManager.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Id = QVCurrencyManager::QVCurrencyId;

// The tests call static functions of QVCurrencyManager, and the fixture's slot gives each test a
// fresh store, so no value carries over from one to the next. The first test sets the currency
// before adjusting it. The second depends on it staying unset until OnLoad.
class QVCurrencyManagerTest : public ::testing::Test {
 protected:
  // An empty store of the test's own.
  testing_support::OwnSlot<QVCurrencyManager> store;
};

TEST_F(QVCurrencyManagerTest, AdjustmentsStayWithinZeroAndTheMaximum) {
  struct Case {
    const char* name;
    std::int32_t value;
    // -1 stands for no maximum.
    std::int32_t maxValue;
    std::int32_t delta;
    bool accepted;
  };
  // Both bounds are inclusive: with a maximum of 10, 8 + 2 is accepted and 8 + 3 refused. Without
  // one, 2 + 2147483647 is still refused, as the sum does not fit in 32 bits.
  const Case cases[] = {
      {"no maximum", 8, -1, 1000, true},     {"below zero", 8, -1, -9, false},   {"to zero", 8, 10, -8, true},
      {"past the maximum", 8, 10, 3, false}, {"to the maximum", 8, 10, 2, true}, {"past 32 bits", 2, -1, 2147483647, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVCurrencyManager::SetCurrency(Id::EventCurrency, c.value);
    // The value must be set first, since setting a maximum on an unset currency raises an error.
    QVCurrencyManager::SetMaxValue(Id::EventCurrency, c.maxValue);
    EXPECT_EQ(QVCurrencyManager::TryAdjustCurrency(Id::EventCurrency, c.delta), c.accepted);
    // The sum is computed only for accepted cases, so the 32-bit row cannot overflow here.
    EXPECT_EQ(QVCurrencyManager::GetCurrencyValue(Id::EventCurrency), c.accepted ? c.value + c.delta : c.value);
  }
  QVCurrencyManager::SetCurrency(Id::EventCurrency, 5);
  // Unlike TryAdjustCurrency, this applies no lower bound: 5 - 7 leaves -2.
  QVCurrencyManager::AdjustCurrency(Id::EventCurrency, -7);
  EXPECT_EQ(QVCurrencyManager::GetCurrencyValue(Id::EventCurrency), -2);
}

TEST_F(QVCurrencyManagerTest, ACurrencyNeverSetRaisesAnErrorAndChangesNothing) {
  const std::pair<const char*, std::function<void()>> uses[] = {
      {"get", [] { (void)QVCurrencyManager::GetCurrencyValue(Id::EventCurrency); }},
      {"adjust", [] { QVCurrencyManager::AdjustCurrency(Id::EventCurrency, 3); }},
      {"try adjust", [] { (void)QVCurrencyManager::TryAdjustCurrency(Id::EventCurrency, 3); }},
      {"maximum", [] { QVCurrencyManager::SetMaxValue(Id::EventCurrency, 10); }},
  };
  for (const auto& [name, use] : uses) {
    SCOPED_TRACE(name);
    try {
      use();
      ADD_FAILURE() << "no error raised";
    } catch (const QVCurrencyNotSetError& error) {
      EXPECT_STREQ(error.what(), "Currency EventCurrency not set");
    }
    // A failed use must not create the entry, or the next use would find it set.
    EXPECT_FALSE(QVCurrencyManager::Has(Id::EventCurrency));
  }
  // A save never fails on it: the record keeps its value.
  testing_support::LogCapture log;
  std::int32_t recordValue = 17;
  QVCurrencyManager::OnSave(recordValue);
  EXPECT_EQ(recordValue, 17);
  EXPECT_EQ(log.Count("Currency EventCurrency not set; the saved value is kept"), 1);

  QVCurrencyManager::OnLoad(9);
  QVCurrencyManager::OnSave(recordValue);
  EXPECT_EQ(recordValue, 9);
  // A new game sets the currency to 0 instead of unsetting it, so the read below does not raise.
  QVCurrencyManager::SetNewGameData();
  EXPECT_EQ(QVCurrencyManager::GetCurrencyValue(Id::EventCurrency), 0);
}

}  // namespace
}  // namespace ashvale
