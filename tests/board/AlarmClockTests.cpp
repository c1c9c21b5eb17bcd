// Alarm clocks: the camp's star goals hand out bonus objects bound to clocks not yet bought, a bonus
// lasts its clock's timeout on the UTC clock (also across a save and a restart), and purchases and
// merges set the dragons' sleep reduction, saved with what they gave.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "board/Component_AlarmBonus.h"
#include "board/QVAlarmClockManager.h"
#include "board/data/SaveData_DrawnObject.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/OwnSlot.h"

namespace ashvale::board_test {
namespace {

class AlarmClockTest : public DrawnObjectFixture {
 protected:
  void SetUp() override {
    DrawnObjectFixture::SetUp();
    alarms.emplace(Hooks());
    for (const char* prefab : {"Alarm_Bonus_0", "Alarm_Bonus_1", "Alarm_Bonus_2"}) {
      auto definition = Define(prefab);
      definition->Saves = true;
      definitions.push_back(definition);
    }
    engine.RegisterTemplate("Alarm_Bonus_0", [](platform::GameObject& go) {
      go.AddComponent<DrawnObject>();
      go.AddComponent<Component_AlarmBonus>();
    });
    engine.RegisterTemplate("Alarm_Bonus_1", [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    engine.RegisterTemplate("Alarm_Bonus_2", [](platform::GameObject& go) {
      go.AddComponent<DrawnObject>();
      go.AddComponent<Component_AlarmBonus_Merged>();
    });
    for (const char* name : {"ParticleRoot_EarthImpact"}) engine.RegisterTemplate(name, [](platform::GameObject&) {});
    BuildFullBoard(6, 6);
  }
  void TearDown() override {
    // The board's objects go after the test's manager, as they went after a reset.
    alarms.reset();
    DrawnObjectFixture::TearDown();
  }

  // The hooks of the test's alarm clock manager, reading and recording the fixture's fields.
  AlarmClockHooks Hooks() {
    AlarmClockHooks hooks;
    hooks.board = [this] { return board; };
    hooks.isEnabled = [this] { return enabled; };
    hooks.isInHome = [this] { return inHome; };
    hooks.starCount = [this] { return stars; };
    hooks.saveAfterChange = [this] { ++saves; };
    hooks.sendAlarmFunnelEvent = [this](std::string_view type, std::string_view id, std::string_view) {
      events.push_back(std::string(type) + " " + std::string(id));
    };
    return hooks;
  }

  std::vector<Component_AlarmBonus*> Bonuses() const { return QVAlarmClockManager::GetAlarmBonusesOnBoard(); }
  int LiveOf(const std::string& prefab) {
    int n = 0;
    for (const auto& handle : board->Registries().GetAllDrawnObjects()) {
      const DrawnObject* object = handle.Get();
      n += object && !object->IsDying() && object->PrefabName() == prefab ? 1 : 0;
    }
    return n;
  }
  // A bonus object already out on the board, bound on its first frame.
  Component_AlarmBonus* PutBonus() {
    DrawnObject* object = DrawnObject::CreateInFreeCell(*board, "Alarm_Bonus_0", ItemSource{});
    EXPECT_NE(object, nullptr);
    Frames(1);
    return object ? object->gameObject().GetComponent<Component_AlarmBonus>() : nullptr;
  }

  bool enabled = true;
  bool inHome = true;
  int stars = 0;
  int saves = 0;
  std::vector<std::string> events;
  std::vector<std::shared_ptr<MatchObjectDefinition>> definitions;
  std::optional<testing_support::OwnSlot<QVAlarmClockManager>> alarms;
};

TEST_F(AlarmClockTest, StarGoalsHandOutBonusesForTheClocksLeft) {
  struct Case {
    const char* name;
    bool entering;  // the camp is entered (else a star goal was completed in it)
    int stars;
    int bought;
    int bonusesOut;
    std::vector<int> usedAfter;
    int spawned;
  };
  const Case cases[] = {
      {"50 stars, first entry: used up without a bonus", true, 50, 0, 0, {10, 15, 22, 40}, 0},
      {"130 stars, first entry: 10 to 70 silently, 125 spawns", true, 130, 0, 0, {10, 15, 22, 40, 55, 70, 125}, 1},
      {"15 stars reached in the camp: one for 10 and one for 15", false, 15, 0, 0, {10, 15}, 2},
      {"one bought and two out: nothing more", false, 15, 1, 2, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a manager of its own: nothing bought or spawned.
    alarms.emplace(Hooks());
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::CheatUsed);
    Frames(1);
    for (int i = 0; i < c.bought; ++i) QVAlarmClockManager::purchasedAlarmIds().insert(QVAlarmClockManager::alarmClocks()[i].id);
    for (int i = 0; i < c.bonusesOut; ++i) PutBonus();
    const int before = LiveOf("Alarm_Bonus_0");
    stars = c.stars;
    if (c.entering) {
      QVAlarmClockManager::OnEnterHome();
    } else {
      QVAlarmClockManager::OnStarCountUpdated();
    }
    Frames(1);
    EXPECT_EQ(std::vector<int>(QVAlarmClockManager::spawnedStarGoals().begin(), QVAlarmClockManager::spawnedStarGoals().end()),
              c.usedAfter);
    EXPECT_EQ(LiveOf("Alarm_Bonus_0") - before, c.spawned);
  }
}

TEST_F(AlarmClockTest, NothingSpawnsWhileSwitchedOffOrOutsideTheCamp) {
  stars = 15;
  enabled = false;
  QVAlarmClockManager::OnStarCountUpdated();
  QVAlarmClockManager::OnEnterHome();
  enabled = true;
  inHome = false;
  QVAlarmClockManager::OnStarCountUpdated();
  Frames(1);
  EXPECT_EQ(LiveOf("Alarm_Bonus_0"), 0);
  EXPECT_TRUE(QVAlarmClockManager::spawnedStarGoals().empty());
}

TEST_F(AlarmClockTest, BonusesBindToTheFreeClocksInOrderAndTheThirdClockIsLast) {
  Component_AlarmBonus* first = PutBonus();
  Component_AlarmBonus* second = PutBonus();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first->AlarmClock(), nullptr);
  EXPECT_EQ(first->AlarmClock()->id, "alarm_bonus_1");
  ASSERT_NE(second->AlarmClock(), nullptr);
  EXPECT_EQ(second->AlarmClock()->id, "alarm_bonus_2");
  EXPECT_TRUE(first->HasMeter());
  EXPECT_FLOAT_EQ(first->MeterValue(), 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"get alarm_bonus_1", "get alarm_bonus_2"}));
  // With every clock bought or taken, a new bonus stays unbound, shows no bar and never expires.
  QVAlarmClockManager::purchasedAlarmIds().insert("alarm_bonus_3");
  Component_AlarmBonus* third = PutBonus();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->AlarmClock(), nullptr);
  EXPECT_FALSE(third->HasMeter());
}

TEST_F(AlarmClockTest, ABonusVanishesItsTimeoutAfterBindingAlsoAcrossASaveAndARestart) {
  Component_AlarmBonus* bonus = PutBonus();
  ASSERT_NE(bonus, nullptr);
  ASSERT_NE(bonus->AlarmClock(), nullptr);
  ASSERT_EQ(bonus->AlarmClock()->timeout, 1800);
  Frames(10, 60.0);  // ten minutes on the board
  EXPECT_NEAR(bonus->RemainingSeconds(), 1200.0f, 1.5f);
  EXPECT_NEAR(bonus->MeterValue(), 1200.0f / 1800.0f, 0.01f);

  // Saved, then the game is closed for 15 minutes.
  DrawnObject* object = bonus->Owner();
  SaveData_DrawnObject record(QVSyncObject(object->GetSaveDataObject().Export().WriteToJson()));
  EXPECT_TRUE(record.m_exists_alarmBonus);
  EXPECT_EQ(record.m_alarmBonusId, std::optional<std::string>("alarm_bonus_1"));
  object->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1, 900.0);

  DrawnObject* loaded = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(loaded, nullptr);
  const platform::Handle<DrawnObject> handle(loaded);
  Component_AlarmBonus* restored = loaded->gameObject().GetComponent<Component_AlarmBonus>();
  ASSERT_NE(restored, nullptr);
  ASSERT_NE(restored->AlarmClock(), nullptr);
  EXPECT_EQ(restored->AlarmClock()->id, "alarm_bonus_1");
  EXPECT_EQ(restored->StartingTime(), record.m_alarmBonusStartingTime);
  EXPECT_NEAR(restored->RemainingSeconds(), 300.0f, 2.0f);
  Frames(4, 60.0);
  ASSERT_NE(handle.Get(), nullptr) << "still there at 1740 s";
  Frames(2, 60.0);
  EXPECT_TRUE(handle.Get() == nullptr || handle.Get()->IsDying()) << "gone after 1800 s";
}

TEST_F(AlarmClockTest, PurchasesAndMergesSetTheSleepReductionAndAreSavedWithWhatTheyGave) {
  Component_AlarmBonus* bonus = PutBonus();
  ASSERT_NE(bonus, nullptr);
  const platform::Handle<DrawnObject> bound(bonus->Owner());
  QVAlarmClockManager::OnPurchaseAlarm("alarm_bonus_1");
  Frames(1);
  EXPECT_EQ(QVAlarmClockManager::GetSleepReduction(), 15);
  EXPECT_TRUE(bound.Get() == nullptr || bound.Get()->IsDying()) << "the bonus of the bought clock goes";
  EXPECT_EQ(LiveOf("Alarm_Bonus_1"), 1) << "and the bought alarm comes";
  QVAlarmClockManager::OnPurchaseAlarm("alarm_bonus_2");
  EXPECT_EQ(QVAlarmClockManager::GetSleepReduction(), 30);
  // A merged alarm object fixes it at 50; a purchase after that counts the clocks again.
  ASSERT_NE(DrawnObject::CreateInFreeCell(*board, "Alarm_Bonus_2", ItemSource{}), nullptr);
  Frames(1);
  EXPECT_EQ(QVAlarmClockManager::GetSleepReduction(), 50);
  QVAlarmClockManager::OnPurchaseAlarm("alarm_bonus_3");
  EXPECT_EQ(QVAlarmClockManager::GetSleepReduction(), 45);
  EXPECT_EQ(saves, 4);

  // A grant delivered twice gives nothing more and saves nothing; an unknown pack is reported.
  Frames(1);
  const int bought = LiveOf("Alarm_Bonus_1");
  QVAlarmClockManager::OnPurchaseAlarm("alarm_bonus_3");
  QVAlarmClockManager::OnPurchaseAlarm("alarm_bonus_9");
  Frames(1);
  EXPECT_EQ(LiveOf("Alarm_Bonus_1"), bought);
  EXPECT_EQ(saves, 4);
  EXPECT_EQ(QVAlarmClockManager::GetSleepReduction(), 45);
  EXPECT_TRUE(log.Contains("no alarm clock is sold as alarm_bonus_9"));
  log.Clear();
}

TEST_F(AlarmClockTest, ThePlayerRecordKeepsWhatWasBoughtAndSpawnedAndTheReduction) {
  QVAlarmClockManager::purchasedAlarmIds() = {"alarm_bonus_2"};
  QVAlarmClockManager::spawnedStarGoals() = {10, 15};
  QVAlarmClockManager::totalSleepReduction() = 15;
  SaveData_PlayerData record;
  record.m_cap_emblems = record.m_cap_stone = 100;
  QVAlarmClockManager::OnSave(record);
  const SaveData_PlayerData back(QVSyncObject(record.Export().WriteToJson()));
  // A new start reads the record back.
  testing_support::OwnSlot<QVAlarmClockManager> restarted(Hooks());
  QVAlarmClockManager::OnLoad(back);
  EXPECT_EQ(QVAlarmClockManager::purchasedAlarmIds(), (std::set<std::string>{"alarm_bonus_2"}));
  EXPECT_EQ(QVAlarmClockManager::spawnedStarGoals(), (std::set<int>{10, 15}));
  EXPECT_EQ(QVAlarmClockManager::GetSleepReduction(), 15);
}

}  // namespace
}  // namespace ashvale::board_test
