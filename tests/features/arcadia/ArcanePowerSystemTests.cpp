// Arcane power: the level table read on entering the realm, earning level by level with the excess
// dropped, the requirements, and the deferred events that follow an earning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArcadiaFixture.h"
#include "core/SystemEventsDataModels.h"

namespace ashvale::arcadia_test {
namespace {

// Drives the arcane power system through the fixture: a stored record is put in place, the systems
// start, and the realm's enter event makes the level table be read. The tests then earn power and
// check two things apart, the record, which changes at once, and the events, which are seen only
// after Deliver. The order start, enter, deliver matters, because before the table is read an
// earning applies nothing. EnterWith does all three and empties the recorded events, so a test
// sees only what its own earning raised.
class ArcanePowerTest : public ArcadiaFixture {
 protected:
  // Starts the systems on a stored record and enters the realm (the table is read from `levels`).
  void EnterWith(std::int32_t level, std::int32_t power) {
    SaveData_Arcadia record;
    // The pair is stored as given and not derived from one another, so a case has to name a power
    // that fits its level, such as level 2 with 120 where level 2 begins at 100.
    record.ArcaneLevel = level;
    record.ArcanePower = power;
    stored = record;
    Start();
    bus.RaiseEvent(SystemEventType::OnEnterArcadia, BoxedValue());
    Deliver();
    // Entering raises load events of its own; left in the list they would make the check that an
    // earning raises nothing at once fail.
    events.clear();
  }
};

TEST_F(ArcanePowerTest, EarningWalksLevelByLevelAndDropsWhatLiesBeyondTheLastLevel) {
  struct Case {
    const char* name;
    std::int32_t level, power, amount;
    std::int32_t levelAfter, powerAfter, applied;
    std::vector<std::int32_t> levelUps;
  };
  // The expected values fit totals of 100 for level 2 and 250 for level 3. From 240 an earning of
  // 30 would give 270, so it stops at 250 and 10 is applied; from 0 an earning of 400 passes both
  // totals, stops at 250 and reports levels 2 and 3 in that order.
  const Case cases[] = {
      {"120 from level 1", 1, 0, 120, 2, 120, 120, {2}},
      {"30 at level 2 with 240 reaches the top", 2, 240, 30, 3, 250, 10, {3}},
      {"exactly the gap", 1, 0, 100, 2, 100, 100, {2}},
      {"through two levels at once", 1, 0, 400, 3, 250, 250, {2, 3}},
      {"below the gap", 2, 120, 50, 2, 170, 50, {}},
      {"at the maximum", 3, 250, 80, 3, 250, 0, {}},
      {"nothing", 1, 0, 0, 1, 0, 0, {}},
      {"a negative amount", 2, 120, -40, 2, 120, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterWith(c.level, c.power);
    Power().EarnArcanePower(c.amount, nullptr);
    // The record holds the result at once; the events come a pass later.
    EXPECT_EQ(Save().CurrentArcaneLevel(), c.levelAfter);
    EXPECT_EQ(Save().CurrentArcanePower(), c.powerAfter);
    EXPECT_TRUE(events.empty());
    Deliver();
    // Kept in the order of arrival, so the comparison also fails when the level-ups come in the
    // wrong order.
    std::vector<std::int32_t> levelUps;
    const SystemEventsDataModels::OnArcanePowerEarnedData* earned = nullptr;
    for (const Event& event : events) {
      if (event.type == SystemEventType::OnArcaneLevelUp) levelUps.push_back(*event.data.As<std::int32_t>());
      if (event.type == SystemEventType::OnArcanePowerEarned)
        earned = event.data.As<SystemEventsDataModels::OnArcanePowerEarnedData>();
    }
    EXPECT_EQ(levelUps, c.levelUps);
    ASSERT_NE(earned, nullptr);
    // The event carries the amount asked for unchanged, even -40 or what is beyond the top; only
    // the applied amount is cut, to 0 for these.
    EXPECT_EQ(earned->amountEarned, c.amount);
    EXPECT_EQ(earned->actualAmountEarned, c.applied);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, SystemEventType::OnArcanePowerEarned) << "the earned event follows the level-ups";
    // The earning itself saves nothing: the realm's saves write the record.
    EXPECT_TRUE(saves.empty());
    // Each case starts the systems again on its own record, so those of this case are taken down
    // first.
    QuorHandler::Destroy();
  }
}

TEST_F(ArcanePowerTest, TheRequirementsFollowTheTable) {
  EnterWith(2, 120);
  EXPECT_EQ(Power().MaxArcaneLevel(), 3);
  // 250 for level 3 less the 120 held leaves 130. The next check reads 100, the total at which
  // level 2 itself begins, which does not depend on the power held.
  EXPECT_EQ(Power().ArcanePointRequiredToLevelUp(), 130);
  EXPECT_EQ(Power().ArcanePointRequiredForCurrentLevel(), 100);
  EXPECT_EQ(Power().GetTotalRequiredArcanePowerForNextLevel(), 250);
  EXPECT_EQ(Power().GetTotalRequiredArcanePowerForLevel(9), 250) << "a level above the top reads the top's total";
  EXPECT_FALSE(Power().IsMaxLevel());
  EXPECT_TRUE(Power().IsMaxLevel(3));
  // Only 130 of the 500 fits, which brings the power to 250 and the level to 3; from there nothing
  // more is required.
  Power().EarnArcanePower(500, nullptr);
  EXPECT_TRUE(Power().IsMaxLevel());
  EXPECT_EQ(Power().ArcanePointRequiredToLevelUp(), 0);
}

TEST_F(ArcanePowerTest, EnteringTheRealmReadsTheTableAndGivesTheGoalsTheSavedLevel) {
  // The rows are out of order, name level 4 twice and have none for level 1, so the top level has
  // to come from the highest number, 4, and not from the count of rows or the last one.
  levels = {{2, 100}, {4, 400}, {4, 900}, {3, 250}};
  SaveData_Arcadia record;
  record.ArcaneLevel = 3;
  stored = record;
  Start();
  // Starting the systems is not enough: until the enter event is delivered the table counts as
  // unread and the top level is 0.
  EXPECT_FALSE(Power().IsArcaneLevelsDataLoaded());
  EXPECT_EQ(Power().MaxArcaneLevel(), 0);
  bus.RaiseEvent(SystemEventType::OnEnterArcadia, BoxedValue());
  Deliver();
  EXPECT_TRUE(Power().IsArcaneLevelsDataLoaded());
  EXPECT_EQ(Power().MaxArcaneLevel(), 4);
  EXPECT_EQ(Power().GetTotalRequiredArcanePowerForLevel(4), 400) << "the first of two goals naming level 4 counts";
  const std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Duplicate arcane level in arcane fogs data"), std::string::npos);
  EXPECT_EQ(goalLevels, std::vector<std::int32_t>{3});
  // Another pass, so that events raised during the first are in the list before the order is
  // compared: the save data first, then the power table.
  Deliver();
  EXPECT_EQ(Types(), (std::vector<SystemEventType>{SystemEventType::OnArcadiaSaveDataLoaded,
                                                   SystemEventType::OnArcanePowerDataLoaded}));
  // The duplicate's error was provoked on purpose and has been checked, so it is taken out of the
  // log.
  log.Clear();
}

TEST_F(ArcanePowerTest, BeforeTheTableIsReadNothingCanBeEarned) {
  Start();
  // No enter event was raised, so there is no level to climb to and the 50 is dropped. The earned
  // event is still sent, with 0 applied.
  Power().EarnArcanePower(50, nullptr);
  EXPECT_EQ(Save().CurrentArcanePower(), 0);
  EXPECT_EQ(Power().ArcanePointRequiredToLevelUp(), 0);
  Deliver();
  ASSERT_FALSE(events.empty());
  const auto* earned = events.back().data.As<SystemEventsDataModels::OnArcanePowerEarnedData>();
  ASSERT_NE(earned, nullptr);
  EXPECT_EQ(earned->actualAmountEarned, 0);
}

TEST_F(ArcanePowerTest, WithoutTheSaveManagerTheLevelReadsOneAndThePowerZero) {
  SaveData_Arcadia record;
  // Level 3 and power 40 differ from the fallbacks 1 and 0, so the last two checks cannot pass by
  // reading the stored record.
  record.ArcaneLevel = 3;
  record.ArcanePower = 40;
  stored = record;
  Start();
  EXPECT_EQ(Power().GetCurrentLevel(), 3);
  ArcanePowerSystem* power = QuorHandler::GetSystem<ArcanePowerSystem>();
  ASSERT_NE(power, nullptr);
  QuorHandler::Destroy();
  EXPECT_EQ(power->GetCurrentLevel(), 1);
  EXPECT_EQ(power->CurrentArcanePower(), 0);
}

}  // namespace
}  // namespace ashvale::arcadia_test
