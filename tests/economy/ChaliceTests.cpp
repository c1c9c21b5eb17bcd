// The chalice timer against the wallet's clock, and the chalice test data of the experiments.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WalletTestSupport.h"
#include "app/AVConsts.h"
#include "core/QVDate.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::wallet_test {
namespace {

// The engine's clock starts here and moves only when a test sets it, so stamps can be compared to
// the second.
constexpr double kNow = 1'700'000'000.0;

platform::EngineOptions At(double utc) {
  platform::EngineOptions options;
  options.utcStart = utc;
  return options;
}

class ChaliceTest : public WalletFixture {
 protected:
  void TearDown() override {
    // QVDate is static and would keep pointing at the fixture's timer after it is gone. This also
    // runs after tests that never attached it.
    QVDate::DetachTimerService(&timer);
    WalletFixture::TearDown();
  }
  static std::int64_t Now() { return static_cast<std::int64_t>(kNow); }
  void StampAt(std::int64_t unixSeconds) {
    Currencies::Current().NextEnergyTime = TimeStamp::AtUnixSeconds(unixSeconds);
  }
  // Dereferences the optional stamp, so one must have been set before.
  std::int64_t Stamp() const { return static_cast<std::int64_t>(Currencies::Current().NextEnergyTime->Value()); }

  platform::Engine engine{At(kNow)};
  FakeTimerService timer;
};

TEST_F(ChaliceTest, DueChalicesAreCreditedAndTheStampMovesOn) {
  struct Case {
    const char* name;
    std::int64_t stampOffset;  // from now
    Currencies::Amount held;
    Currencies::Amount credited;
    std::int64_t stampAfter;  // from now
  };
  // A cycle is 60 s. With the stamp 130 s back, chalices are due at -130, -70 and -10, which makes
  // 3, and the next at 50. At -6000, 101 are due but only 20 fit under 30, and the stamp still
  // moves on by all 101 cycles to 60.
  const Case cases[] = {
      {"130 s in the past", -130, 0, 3, 50},
      {"exactly due", 0, 0, 1, 60},
      {"in the future", 20, 0, 0, 20},
      {"full: the time is not banked", -130, 30, 0, 50},
      {"more than fits", -6000, 10, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(CurrencyID::Energy, c.held);
    StampAt(Now() + c.stampOffset);
    earned.clear();
    Currencies::UpdateEnergyFromAppointment();
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Energy), c.held + c.credited);
    // A stampAfter of 0 in the table stands for one whole cycle, 60.
    EXPECT_EQ(Stamp() - Now(), c.stampAfter == 0 ? 60 : c.stampAfter);
    if (c.stampOffset <= 0) {
      // One event covers the whole credit, however many chalices it held, and is sent even when
      // none fitted.
      ASSERT_EQ(earned.size(), 1u);
      EXPECT_EQ(earned[0].earnType, EnumEconEarnType::TIME_PASS);
    }
  }
  // Without a stamp the first call only starts it.
  Currencies::Current().NextEnergyTime.reset();
  Hold(CurrencyID::Energy, 0);
  Currencies::UpdateEnergyFromAppointment();
  EXPECT_EQ(Stamp() - Now(), 60);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Energy), 0);
}

TEST_F(ChaliceTest, TheSeasonBoostShortensTheCycleAndANonPositiveCycleIsRefused) {
  Currencies::_k_energyEveryNSeconds = 300;
  boost = 1.0f;  // boosts apply
  energyBoost = 1.25f;
  // A boost of 1.25 takes a quarter off 300, leaving 225. At 2.5 the result would be -150, which
  // is answered as 0.
  EXPECT_EQ(Currencies::k_energyEveryNSeconds(), 225);
  energyBoost = 2.5f;  // would go below nothing
  EXPECT_EQ(Currencies::k_energyEveryNSeconds(), 0);
  testing_support::LogCapture log;
  StampAt(Now() - 1000);
  Currencies::UpdateEnergyFromAppointment();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Energy), 0);
  // With a cycle of 0 there is no step to move the stamp by, so it stays where it was and one
  // error is logged.
  EXPECT_EQ(Stamp(), Now() - 1000);
  EXPECT_EQ(log.Errors().size(), 1u);
  boost.reset();
  // energyBoost is still 2.5 here; without the general boost it has no effect.
  EXPECT_EQ(Currencies::k_energyEveryNSeconds(), 300);
}

TEST_F(ChaliceTest, WhileSyncedTheDeviceClockSetForwardGivesNothing) {
  QVDate::AttachTimerService(&timer);
  StampAt(Now() + 50);
  // The player sets the device clock an hour ahead; the server offset measured since takes it back.
  engine.clock().SetUtcNowSeconds(kNow + 3600);
  // The device's extra 3600 s and the offset of -3600 cancel out, so the stamp is still 50 s away.
  timer.delta = -3600;
  timer.dirty = false;
  Currencies::UpdateEnergyFromAppointment();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Energy), 0);
  EXPECT_EQ(Stamp(), Now() + 50);
  ASSERT_TRUE(Currencies::SecondsUntilNextEnergy().has_value());
  EXPECT_EQ(*Currencies::SecondsUntilNextEnergy(), 50);
  // Unsynced, the device clock is all there is.
  timer.dirty = true;
  Currencies::UpdateEnergyFromAppointment();
  // By the device clock the stamp is now 3550 s old: 60 chalices are due and the cap lets in 30.
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Energy), 30);
}

TEST_F(ChaliceTest, TestDataOverridesTheDefaultsAndIsKeptInThePreferences) {
  EXPECT_FALSE(ChaliceTestManager::HasChaliceData());
  EXPECT_EQ(ChaliceTestManager::GetChaliceCap(), 30);
  EXPECT_EQ(ChaliceTestManager::GetChaliceStartingCount(), 38);

  ChaliceTestManager::SetChaliceData(nlohmann::json::parse(R"({"chaliceCap": 40, "chaliceCostByLevelId": {"L1": 3}})"));
  EXPECT_EQ(preferences.flushes, 1);
  EXPECT_EQ(ChaliceTestManager::GetChaliceCap(), 40);
  // The data names no starting count, so the default stays; for the refresh duration and level
  // cost the caller's argument is the fallback.
  EXPECT_EQ(ChaliceTestManager::GetChaliceStartingCount(), 38);
  EXPECT_EQ(ChaliceTestManager::GetChaliceRefreshDurationInSeconds(300), 300);
  EXPECT_EQ(ChaliceTestManager::GetChaliceCostForLevel("L1", 1), 3);
  // Level ids match whole: L10 does not pick up the entry of L1.
  EXPECT_EQ(ChaliceTestManager::GetChaliceCostForLevel("L10", 1), 1);
  // The wallet takes up the new cap when it is initialised.
  Currencies::Init();
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Energy), 40);

  // Invalid data is logged and changes nothing.
  {
    testing_support::LogCapture log;
    ChaliceTestManager::SetChaliceData(nlohmann::json::array({1, 2}));
    ChaliceTestManager::SetChaliceData(nlohmann::json::parse(R"({"chaliceCap": "many"})"));
    EXPECT_EQ(log.Count("[CHALICE] Invalid chalice data received from ab test"), 2);
  }
  EXPECT_EQ(ChaliceTestManager::GetChaliceCap(), 40);
  EXPECT_EQ(preferences.flushes, 1);

  // The stored text is read back by the next process.
  const std::string stored = preferences.strings.at(AVConsts::SETTINGS__KEY__CHALICE_DATA);
  MemoryPreferences next;
  next.strings[AVConsts::SETTINGS__KEY__CHALICE_DATA] = stored;
  testing_support::OwnSlot<ChaliceTestManager> nextProcess([&next] { return &next; });
  // This manager reads only the second store, so the 40 must come from the copied text.
  EXPECT_EQ(ChaliceTestManager::GetChaliceCap(), 40);
}

TEST_F(ChaliceTest, StoredTextThatDoesNotParseActsAsNoData) {
  // Only the first text is broken JSON; the second is no object and the third has a cap of the
  // wrong type. All three count as no data.
  for (const char* text : {"{not json", "[1,2]", R"({"chaliceCap": true})"}) {
    SCOPED_TRACE(text);
    // Each text is read by a chalice manager of its own.
    testing_support::OwnSlot<ChaliceTestManager> caseChalice([this] { return &preferences; });
    preferences.strings[AVConsts::SETTINGS__KEY__CHALICE_DATA] = text;
    testing_support::LogCapture log;
    EXPECT_FALSE(ChaliceTestManager::HasChaliceData());
    EXPECT_EQ(ChaliceTestManager::GetChaliceCap(), 30);
    EXPECT_EQ(ChaliceTestManager::GetChaliceStartingCount(), 38);
    EXPECT_EQ(log.Count("[CHALICE] Exception while deserialing chalice data: "), 1) << "reported once, not per read";
  }
}

TEST_F(ChaliceTest, ARefreshDurationBelowOneSecondFromTheTestIsRefused) {
  for (const int seconds : {0, -60}) {
    SCOPED_TRACE(seconds);
    // nlohmann makes an object of a list holding one string-keyed pair, so this is the same as
    // {"chaliceRefreshDurationSeconds": 0}.
    ChaliceTestManager::SetChaliceData(nlohmann::json{{"chaliceRefreshDurationSeconds", seconds}});
    EXPECT_EQ(ChaliceTestManager::GetChaliceRefreshDurationInSeconds(300), 300);
  }
  ChaliceTestManager::SetChaliceData(nlohmann::json{{"chaliceRefreshDurationSeconds", 90}});
  EXPECT_EQ(ChaliceTestManager::GetChaliceRefreshDurationInSeconds(300), 90);
}

}  // namespace
}  // namespace ashvale::wallet_test
