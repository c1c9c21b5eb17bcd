// The realm's analytics as the events are delivered: a level-up before the progress of its earning,
// none for a batch that ends at the top level, the progress's amount applied and goal, and the
// chest events' types, sources and rewards.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArcadiaFixture.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaAnalyticsModule.h"
#include "platform/engine/GameObject.h"
#include "support/AnalyticsRecorder.h"
#include "support/OwnSlot.h"

namespace ashvale::arcadia_test {
namespace {


// Checks what the realm's analytics module sends by putting it on the test's own queue and reading
// back what AnalyticsRecorder kept. An earning or a raised chest event waits on the bus until
// Deliver, and Sent then turns the recorded events into short texts compared as a whole list, so
// order, extra events and missing ones all count. The recorder is static and outlives a test, so
// it is cleared around each test and again once EnterWith has brought the realm to its starting
// level.
class RealmAnalytics : public ArcadiaFixture {
 protected:
  void SetUp() override {
    ArcadiaFixture::SetUp();
    // Set before the module exists, so the queue it asks for from Init on is the test's.
    ownAnalyticsBus->eventBus = [this] { return &bus; };
    module = engine.CreateGameObject("Analytics")->AddComponent<ArcadiaAnalyticsModule>();
    module->Init(nullptr);
    AnalyticsRecorder::Clear();
  }
  void TearDown() override {
    // The module goes first, while the fixture it was set up on still stands.
    module->Dispose();
    AnalyticsRecorder::Clear();
    ArcadiaFixture::TearDown();
  }
  // The record has to be stored before Start for the realm to begin at this level and power. The
  // entry event is delivered and its analytics dropped, so a later Sent holds just what the test
  // itself caused.
  void EnterWith(std::int32_t level, std::int32_t power) {
    SaveData_Arcadia record;
    record.ArcaneLevel = level;
    record.ArcanePower = power;
    stored = record;
    Start();
    bus.RaiseEvent(SystemEventType::OnEnterArcadia, BoxedValue());
    Deliver();
    AnalyticsRecorder::Clear();
  }
  // The realm's events sent, each as its name and the fields the test looks at.
  std::vector<std::string> Sent(const std::vector<std::string>& fields) const {
    std::vector<std::string> sent;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
      if (!event.name.starts_with("arcadia_")) continue;
      std::string line = event.name;
      for (const std::string& field : fields) {
        // A field that is absent and one without a value both print nothing. An expected line
        // without "rewards=" therefore also proves that the event carried no rewards.
        const auto* value = event.data.Find(field);
        if (value && *value) line += " " + field + "=" + **value;
      }
      sent.push_back(line);
    }
    return sent;
  }

  ArcadiaAnalyticsModule* module = nullptr;
  testing_support::OwnSlot<ArcadiaAnalyticsModule::Services> ownAnalyticsBus;  // the module's queue, the test's
};

// From 0, the 120 points reach level 2 but not the 250 of level 3, so the goal is 250 - 120 = 130.
// Both lines already show level 2.
TEST_F(RealmAnalytics, AnEarningAcrossALevelSendsTheLevelUpThenTheProgressWithWhatIsLeftToTheNext) {
  EnterWith(1, 0);
  Power().EarnArcanePower(120, nullptr);
  EXPECT_TRUE(Sent({"level_id"}).empty()) << "nothing before the delivery";
  Deliver();
  EXPECT_EQ(Sent({"level_id", "current_xp", "amount", "goal"}),
            (std::vector<std::string>{"arcadia_level_up level_id=2",
                                      "arcadia_level_progress level_id=2 current_xp=120 amount=120 goal=130"}));
}

// Of the 400 points 250 are applied, which is where the last level stands, and the other 150 are
// dropped. The amount is thus 250 and not 400, and the goal is 0 because no level follows.
TEST_F(RealmAnalytics, ABatchThatEndsAtTheTopSendsNoLevelUpAndItsProgressShowsWhatWasApplied) {
  EnterWith(1, 0);
  Power().EarnArcanePower(400, nullptr);
  Deliver();
  EXPECT_EQ(Sent({"level_id", "current_xp", "amount", "goal"}),
            (std::vector<std::string>{"arcadia_level_progress level_id=3 current_xp=250 amount=250 goal=0"}));
  AnalyticsRecorder::Clear();
  Power().EarnArcanePower(30, nullptr);
  Deliver();
  EXPECT_EQ(Sent({"amount", "goal"}), (std::vector<std::string>{"arcadia_level_progress amount=0 goal=0"}))
      << "an earning at the top is still reported";
}

TEST_F(RealmAnalytics, ChestEventsNameTheirTypeSourceAndForAnOpeningTheRewards) {
  EnterWith(2, 120);
  MatchObjectDefinition chest;
  chest.PrefabName = "Arcane_Chest_1";
  struct Case {
    const char* what;
    ItemSource source;
    bool opened;
    std::string expected;
  };
  // The source keeps its shop origin and gains the flag, yet "merge" is expected: the flag wins
  // over the origin.
  ItemSource merged = ItemSource::FromShop();
  merged.Merged = true;
  // The opening below hands over Relic_A, Relic_B, Relic_A, and the expected text groups the
  // duplicates into quantities 2 and 1. Level 2 comes from the record entered with, as the
  // payloads carry none.
  const Case cases[] = {
      {"bought in the shop", ItemSource::FromShop(), true,
       "arcadia_chest type=open level_id=2 chest_id=Arcane_Chest_1 source=arcadia_shop "
       "rewards=[{\"rewardId\":\"Relic_A\",\"quantity\":2},{\"rewardId\":\"Relic_B\",\"quantity\":1}]"},
      {"a season reward received", ItemSource::FromRoyalPass("S1"), false,
       "arcadia_chest type=receive level_id=2 chest_id=Arcane_Chest_1 source=RoyalPass"},
      {"merged", merged, false, "arcadia_chest type=receive level_id=2 chest_id=Arcane_Chest_1 source=merge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnalyticsRecorder::Clear();
    // The chest goes into the payload by address, so it is declared outside the loop and outlives
    // the delivery.
    const auto source = std::make_shared<const ItemSource>(c.source);
    if (c.opened)
      bus.RaiseEvent(SystemEventType::OnArcaneChestOpened,
                     BoxedValue::Box(SystemEventsDataModels::OnArcaneChestOpenedData(
                         &chest, source, {"Relic_A", "Relic_B", "Relic_A"})));
    else
      bus.RaiseEvent(SystemEventType::OnArcaneChestClaimed,
                     BoxedValue::Box(SystemEventsDataModels::OnArcaneChestClaimedData(&chest, source)));
    Deliver();
    EXPECT_EQ(Sent({"type", "level_id", "chest_id", "source", "rewards"}), (std::vector<std::string>{c.expected}));
  }
}

// Numbers and a text stand in place of the payload types the module expects; a handler that took
// them anyway would show up as a sent event.
TEST_F(RealmAnalytics, PayloadsOfAnotherTypeAreReportedAndSendNothing) {
  EnterWith(1, 0);
  for (SystemEventType type : {SystemEventType::OnArcaneChestClaimed, SystemEventType::OnArcaneChestOpened})
    bus.RaiseEvent(type, BoxedValue::Box(7));
  bus.RaiseEvent(SystemEventType::OnArcaneLevelUp, BoxedValue::Box(std::string("2")));
  bus.RaiseEvent(SystemEventType::OnArcanePowerEarned, BoxedValue::Box(5));
  Deliver();
  // With no fields asked for, an event would still be listed by its name, so an empty list means
  // none was sent.
  EXPECT_TRUE(Sent({}).empty());
  EXPECT_TRUE(log.Contains("Invalid data type for system event of type: OnArcaneChestClaimed"));
  EXPECT_TRUE(log.Contains("Invalid data type for system event of type: OnArcaneChestOpened"));
  log.Clear();
}

}  // namespace
}  // namespace ashvale::arcadia_test
