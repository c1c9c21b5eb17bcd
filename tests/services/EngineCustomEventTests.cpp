/*
 * Calls the static Track operations and reads back, as lines of text, the custom events that
 * reached the engine. A call leaves its parameters with EngineCustomEventSender, which must hold
 * none afterwards whether or not the event went out, so many tests check the pending count too.
 * Three conditions hold events back: the data switch, running in the editor, and a
 * too-many-requests answer, which affects level loads alone. The fixture provides its own
 * analytics instance, sender state and switch, since static calls would otherwise carry state from
 * test to test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineAnalytics.h"
#include "services/EngineCustomEventSender.h"
#include "services/Track.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using platform::EngineAnalytics;

// A switch store standing in for the metrics record.
class SwitchRecord final : public IMetricsSwitch {
 public:
  bool MetricsOn() const override { return on; }
  void SetMetricsOn(bool value) override { on = value; }
  bool on = true;
};

class EngineCustomEventTest : public ::testing::Test {
 protected:
  // The engine analytics of the test's own, at the engine's defaults.
  platform::EngineAnalyticsInstance engineAnalytics;
  // Holds the pending parameters and the too-many-requests flag for this test alone.
  testing_support::OwnSlot<EngineCustomEventSender::State> sender;
  void SetUp() override {
    Track::BindSwitch(&record);
  }
  void TearDown() override {
    // Track was given the address of record, so it has to let go before the fixture is destroyed.
    Track::BindSwitch(nullptr);
  }

  // Each event as "<name> <parameters as JSON>".
  static std::vector<std::string> Sent() {
    // The lines keep the order of sending, so the comparisons check the sequence as well as the
    // contents.
    std::vector<std::string> lines;
    for (const auto& event : EngineAnalytics::CustomEvents())
      lines.push_back(EngineAnalytics::Describe(event.name, event.parameters));
    return lines;
  }

  platform::Engine engine;
  SwitchRecord record;
};

TEST_F(EngineCustomEventTest, TheDataSwitchStopsEveryEventIncludingTheUngatedSpendReports) {
  Track::Disable();
  EXPECT_FALSE(record.on);
  Track::LevelLoadSuccessful("Level_Start_1");
  Track::SpendGems_UnlockChest(25);
  Track::RatingPopUp_Okay();
  EXPECT_TRUE(Sent().empty());
  // A blocked event must not leave its parameters behind for the next one.
  EXPECT_EQ(EngineCustomEventSender::PendingParameterCount(), 0);

  Track::Enable();
  EXPECT_TRUE(record.on);
  // Repeats a call that was blocked above, so only the switch can account for the difference.
  Track::LevelLoadSuccessful("Level_Start_1");
  EXPECT_EQ(Sent(), (std::vector<std::string>{R"(Level_Load {"level_id":"Level_Start_1","result":"success"})"}));
}

TEST_F(EngineCustomEventTest, EachOperationSendsItsNameAndParametersAndNothingCarriesOver) {
  struct Case {
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*send)();
    std::string expected;
  };
  const Case cases[] = {
      {[] { Track::LevelWin_FirstTime("Level_Start_1"); }, R"(LevelFirstWin {"level_id":"Level_Start_1"})"},
      {[] { Track::SpendGems_UnlockChest(25); }, R"(Spend_Gems {"category":"Unlock Chest","gems":25})"},
      {[] { Track::SpendGems_RefillChalices(9); }, R"(Spend_Gems {"category":"Refill Chalices","gems":9})"},
      {[] { Track::SpendGems_SpeedUpSleep(3); }, R"(Spend_Gems {"category":"Speed Up - Sleep","gems":3})"},
      {[] { Track::SpendGems_SpeedUpBuild(4); }, R"(Spend_Gems {"category":"Speed Up - Build","gems":4})"},
      {[] { Track::ErrorLoadingLevel("Level_X"); }, R"(Level_Load {"level_id":"Level_X","result":"error"})"},
      {[] { Track::PurchaseGems(2, 500); }, R"(Num_Purchases {"purchase_number":2,"gems_bought":500})"},
      {[] { Track::RatingPopUp_RemindMe(); }, R"(Rating_Response {"response":"Remind"})"},
      {[] { Track::RatingPopUp_Never(); }, R"(Rating_Response {"response":"Never"})"},
      {[] { Track::PreRatingPopup_Meh(); }, R"(Rating_PreResponse {"response":"Meh"})"},
      {[] { Track::PreRatingPopup_LoveIt(); }, R"(Rating_PreResponse {"response":"Love it!"})"},
      {[] { Track::UnirateError("no_store"); }, R"(Rating_Error {"error_type":"no_store"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Events pile up within a test; without this, each row would also see the lines of the rows
    // before it.
    EngineAnalytics::ClearCustomEvents();
    c.send();
    EXPECT_EQ(Sent(), std::vector<std::string>{c.expected});
    EXPECT_EQ(EngineCustomEventSender::PendingParameterCount(), 0);
  }
}

TEST_F(EngineCustomEventTest, ANonPositiveSpendSendsNothingAndOnlyGemPurchasesAreReported) {
  Track::SpendGems_UnlockChest(0);
  Track::SpendGems_UnlockChest(-5);
  // Paid in another currency than gems, so neither a spend nor an item event is expected.
  Track::PurchasedStoreOrBuildItem("Tree_1", 300, CurrencyID::Emblems);
  EXPECT_TRUE(Sent().empty());
  Track::PurchasedStoreOrBuildItem("Chest_Gem_1", 40, CurrencyID::Premium);
  // One gem purchase makes two events, the spend first and the item second.
  EXPECT_EQ(Sent(), (std::vector<std::string>{R"(Spend_Gems {"category":"Store Purchase","gems":40})",
                                              R"(Premium_Item_Purchase {"item_bought":"Chest_Gem_1"})"}));
  // With the switch off not even a gem purchase is reported.
  EngineAnalytics::ClearCustomEvents();
  Track::Disable();
  Track::PurchasedStoreOrBuildItem("Chest_Gem_1", 40, CurrencyID::Premium);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(EngineCustomEventTest, TooManyRequestsStopsOnlyLevelLoadsUntilTheAppReturnsFromPause) {
  // The answer is scripted before the call because the sender learns of the limit from the
  // engine's reply to an event.
  EngineAnalytics::ScriptCustomEventAnswer(EngineAnalytics::Result::TooManyRequests);
  Track::RatingPopUp_Okay();
  EXPECT_TRUE(EngineCustomEventSender::IsTooManyRequestsReached());
  EngineAnalytics::ScriptCustomEventAnswer(EngineAnalytics::Result::Ok);
  EngineAnalytics::ClearCustomEvents();

  // Dropped although the engine answers Ok again: the flag stays set from the earlier reply.
  Track::LevelLoadSuccessful("Level_Start_1");
  Track::RatingPopUp_Never();
  // The line holds response alone, so the dropped load's level_id and result did not slip into the
  // next event.
  EXPECT_EQ(Sent(), (std::vector<std::string>{R"(Rating_Response {"response":"Never"})"}));
  EXPECT_EQ(EngineCustomEventSender::PendingParameterCount(), 0);

  // Returning from pause clears the flag, and the same level load now goes out.
  EngineCustomEventSender::Application_UnSuspended();
  EngineAnalytics::ClearCustomEvents();
  Track::LevelLoadSuccessful("Level_Start_1");
  EXPECT_EQ(Sent(), (std::vector<std::string>{R"(Level_Load {"level_id":"Level_Start_1","result":"success"})"}));
}

TEST_F(EngineCustomEventTest, TheEditorSendsNothingButStillEmptiesTheMap) {
  engine.application().isEditor = true;
  Track::SpendGems_UnlockChest(25);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(EngineCustomEventSender::PendingParameterCount(), 0);
}

// Uses no fixture, so Track has no record bound and falls back on its own stored value.
TEST(TrackSwitch, WithoutARecordTheSwitchIsHeldInMemoryAndReadsOnAtFirst) {
  Track::BindSwitch(nullptr);
  EXPECT_TRUE(Track::Enabled());
  // The argument means opted out, so true turns the switch off.
  Track::OptInOutChanged(true);
  EXPECT_TRUE(Track::Disabled());
  // Also leaves the in-memory switch on for tests that run later.
  Track::OptInOutChanged(false);
  EXPECT_TRUE(Track::Enabled());
}

}  // namespace
}  // namespace ashvale
