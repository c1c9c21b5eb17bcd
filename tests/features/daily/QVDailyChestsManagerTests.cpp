// The daily chests on a frozen device clock with a captured save, funnel and dialogs: the 23-hour
// wait from the last chest, the cycle of the chest sheet, the dragon-power unlock and its
// celebration, the plinth's tap and the meter's label, and the saved values.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ExcelTextDataObject.h"
#include "features/daily/DailyChestDefinition.h"
#include "features/daily/QVDailyChestsManager.h"
#include "features/daily/ui/QVDailyChestView.h"
#include "platform/engine/Resources.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using namespace std::chrono_literals;
using Row = std::vector<std::string>;

// 2026-12-31 10:00:00 UTC.
constexpr UtcDateTime kTen = UtcDateTime{std::chrono::sys_days{std::chrono::year{2026} / 12 / 31} + 10h};

// Builds a two-column sheet in the text form the loader reads: a header with the column names,
// then one ROW line per row and one line per cell. {"1", "Chest_A"} becomes ROW:1, d:1, d:Chest_A.
// Give each row exactly two cells, or it no longer agrees with the column count in the header.
std::shared_ptr<ExcelTextDataObject> ChestSheet(const std::vector<Row>& rows) {
  std::string text = "Num Columns: 2\nStep\nChest_ID\n";
  int number = 0;
  for (const Row& row : rows) {
    text += "ROW:" + std::to_string(++number) + "\n";
    // An empty cell still writes a line, e:1, so the cell after it stays in its own column.
    for (const std::string& cell : row) text += cell.empty() ? "e:1\n" : "d:" + cell + "\n";
  }
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{DailyChestDefinition::k_DataResourceFileName, text};
  const platform::TextAsset* texts[] = {&asset};
  // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function that
  // returns void.
  EXPECT_TRUE(sheet->LoadFromTextAssets(DailyChestDefinition::k_DataResourceFileName, texts));
  return sheet;
}

// The service lambdas capture the fixture and read its fields when called, so a test can change
// the clock, the threshold or the streak after the manager is built and the next call uses the new
// value.
class DailyChests : public testing::Test {
 protected:
  void SetUp() override {
    QVDailyChestsServices s;
    s.now = [this] { return now; };
    s.dailyStreakEnabled = [this] { return streakOn; };
    s.dragonPowerThreshold = [this] { return threshold; };
    s.savePlayerData = [this] { ++saves; };
    s.funnel = [this](const std::string& step) { funnel.push_back(step); };
    s.chestCollected = [this](const std::string& id) { collected.push_back(id); };
    s.showDragonPowerUnlockDialog = [this] { ++unlockDialogs; };
    s.bannerCanShow = [this] { return simulationRuns && levelUi; };
    // Timers are due on gameTime, not on now, so moving the device clock by hours fires none of
    // them.
    s.waitSeconds = [this](float seconds, std::function<void()> then) {
      timed.push_back({gameTime + seconds, std::move(then)});
    };
    s.waitUntil = [this](std::function<bool()> condition, std::function<void()> then) {
      waiting.push_back({std::move(condition), std::move(then)});
    };
    s.showCongratsBanner = [this] { banners.push_back(gameTime); };
    // Kept in the fixture so that StartOver can build a new manager on the same lambdas and
    // counters.
    services = std::move(s);
    chests.emplace(services);
    DailyChestDefinition::LoadDailyChestDefinitions(
        ChestSheet({{"1", "Chest_A"}, {"2", "Chest_B"}, {"", "Ignored"}, {"3", "Chest_C"}, {"4", "Chest_D"}}).get());
  }
  // The definitions are shared static state; without this, one test's sheet would still be there
  // for the next.
  void TearDown() override { DailyChestDefinition::Definitions().clear(); }

  // A process start of the test's own chests, on its clock.
  void StartOver() { chests.emplace(services); }

  // The game's frames: the waits run once their condition holds or their time has come.
  void RunFrames(float seconds, float dt = 0.1f) {
    for (float t = 0; t < seconds; t += dt) {
      gameTime += dt;
      // Conditions are looked at before timers, so a wait started by a condition in this frame
      // counts its seconds from this frame's time.
      for (std::size_t i = 0; i < waiting.size();) {
        if (waiting[i].first()) {
          // The callback is moved out and its entry erased before the call, because it may add a
          // new wait to the same vector and move its storage. The index stays put, since the next
          // entry has slid into this place.
          auto then = std::move(waiting[i].second);
          waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
          then();
        } else {
          ++i;
        }
      }
      for (std::size_t i = 0; i < timed.size();) {
        // The small tolerance absorbs the float error of adding up 0.1 steps, which could
        // otherwise delay a due timer by one frame.
        if (timed[i].first <= gameTime + 1e-4f) {
          auto then = std::move(timed[i].second);
          timed.erase(timed.begin() + static_cast<std::ptrdiff_t>(i));
          then();
        } else {
          ++i;
        }
      }
    }
  }

  UtcDateTime now = kTen;
  bool streakOn = false;
  std::int32_t threshold = 25;
  int saves = 0;
  int unlockDialogs = 0;
  std::vector<std::string> funnel;
  std::vector<std::string> collected;
  bool simulationRuns = true;
  bool levelUi = true;
  float gameTime = 0;
  std::vector<std::pair<float, std::function<void()>>> timed;
  std::vector<std::pair<std::function<bool()>, std::function<void()>>> waiting;
  std::vector<float> banners;
  QVDailyChestsServices services;
  // Emplacing again destroys the old slot before the new one is built, so two never exist
  // together. Declared after the services and counters, it is also destroyed before them.
  std::optional<testing_support::OwnSlot<QVDailyChestsManager>> chests;  // the test's chests
};

struct UnlockCase {
  std::string name;
  std::int32_t threshold;
  bool streakOn;
  std::vector<std::int32_t> powers;  // camp load first, then the changes
  bool unlocked;
  std::vector<std::string> funnel;
  int celebrations;
};

TEST_F(DailyChests, TheDragonPowerUnlockHappensOnceAtTheThresholdAndNotWhileTheStreakRuns) {
  const std::vector<UnlockCase> cases = {
      {"no threshold unlocks silently", 0, false, {0}, true, {}, 0},
      {"below the threshold stays locked", 25, false, {10, 24}, false, {}, 0},
      {"24 plus 3 unlocks once", 25, false, {24, 27, 30}, true, {"unlocked"}, 1},
      {"a camp already past it unlocks on load", 25, false, {40, 41}, true, {"unlocked"}, 1},
      {"the streak takes the chests' place", 25, true, {0, 40}, false, {}, 0},
      {"the streak on and no threshold", 0, true, {0}, false, {}, 0},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The unlock stays with the manager, so each case needs a new one. The funnel belongs to the
    // fixture and has to be cleared separately.
    StartOver();
    funnel.clear();
    threshold = c.threshold;
    streakOn = c.streakOn;
    int celebrations = 0;
    for (std::size_t i = 0; i < c.powers.size(); ++i) {
      // The result is a callable that is empty when there is nothing to celebrate. It is only
      // counted here, not run. With 24, 27, 30 and a threshold of 25, only the 27 returns one.
      const QVDailyChestsManager::Celebration celebrate = i == 0 ? QVDailyChestsManager::OnCampLoaded(c.powers[i])
                                                                 : QVDailyChestsManager::OnDragonPowerChanged(c.powers[i]);
      if (celebrate) ++celebrations;
    }
    EXPECT_EQ(QVDailyChestsManager::IsUnlockedByDP(), c.unlocked);
    EXPECT_EQ(funnel, c.funnel);
    EXPECT_EQ(celebrations, c.celebrations);
  }
}

TEST_F(DailyChests, TheCelebrationBannerWaitsForTheSimulationAndTheLevelUiThenOneSecond) {
  QVDailyChestsManager::OnCampLoaded(24);
  simulationRuns = false;
  const QVDailyChestsManager::Celebration celebrate = QVDailyChestsManager::OnDragonPowerChanged(27);
  ASSERT_TRUE(celebrate);
  celebrate();
  RunFrames(5.0f);
  EXPECT_TRUE(banners.empty()) << "the simulation is paused";
  simulationRuns = true;
  const float resumed = gameTime;
  // Ten frames of 0.1 s run here. The first sees the condition hold, at 0.1 s, so the banner is
  // due at 1.1 s and the tenth frame, at 1.0 s, is still too early.
  RunFrames(0.95f);
  EXPECT_TRUE(banners.empty()) << "not before a second has passed";
  RunFrames(0.5f);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_NEAR(banners[0] - resumed, 1.1f, 0.11f);
  RunFrames(5.0f);
  EXPECT_EQ(banners.size(), 1u);
}

TEST_F(DailyChests, TheChestIsReadyTwentyThreeHoursAfterTheLastAndANewPlayersFirstAtOnce) {
  StartOver();
  EXPECT_TRUE(QVDailyChestsManager::IsDailyChestUnlocked()) << "a new player's first chest";
  QVDailyChestsManager::OnCampLoaded(30);
  ASSERT_EQ(QVDailyChestsManager::TryClaimChest(), "Chest_A");

  struct Case {
    std::chrono::seconds after;
    bool ready;
  };
  // The boundary is strict: at exactly 23 hours the chest is not ready, one second later it is.
  for (const Case& c : std::vector<Case>{{0s, false}, {1h, false}, {23h - 1s, false}, {23h, false}, {23h + 1s, true}}) {
    now = kTen + c.after;
    EXPECT_EQ(QVDailyChestsManager::IsDailyChestUnlocked(), c.ready) << c.after.count() << " s after the claim";
  }
  // At 10:00 the next day's chest has been ready since just after 09:00.
  now = kTen + 23h;
  // The time left is already zero at exactly 23 hours, although the chest is not unlocked yet, so
  // zero alone does not mean ready.
  EXPECT_EQ(QVDailyChestsManager::GetTimeUntilDailyChestUnlocked(), TimeSpan{0});
  now = kTen + 11h + 30min;
  // 11.5 of 23 hours is 0.5. Despite the method's name the value rises with the time passed and is
  // not capped: after 24 hours it is above 1.
  EXPECT_NEAR(QVDailyChestsManager::GetFractionOfTimeLeft(), 0.5, 1e-9);
  now = kTen + 24h;
  EXPECT_GT(QVDailyChestsManager::GetFractionOfTimeLeft(), 1.0);
}

TEST_F(DailyChests, ATapGivesTheNextChestOfTheCycleOnlyWhenReadyAndUnlocked) {
  StartOver();
  // Locked: the requirement is explained, nothing is given.
  EXPECT_EQ(QVDailyChestsManager::TryClaimChest(), std::nullopt);
  EXPECT_EQ(unlockDialogs, 1);
  EXPECT_EQ(funnel, (std::vector<std::string>{"locked"}));
  EXPECT_EQ(QVDailyChestsManager::GetTotalChestsCollected(), 0);

  // Exactly 25 meets the threshold of 25. Loading also records a funnel step, hence the clear
  // before the tap.
  QVDailyChestsManager::OnCampLoaded(25);
  funnel.clear();
  ASSERT_EQ(QVDailyChestsManager::TryClaimChest(), "Chest_A");
  EXPECT_EQ(funnel, (std::vector<std::string>{"click"}));
  EXPECT_EQ(collected, (std::vector<std::string>{"Chest_A"}));
  EXPECT_EQ(saves, 1) << "saved at once";
  EXPECT_EQ(QVDailyChestsManager::TimeOfLastDailyChest(), kTen);

  // A tap before the next is ready does nothing at all.
  now = kTen + 22h;
  EXPECT_EQ(QVDailyChestsManager::TryClaimChest(), std::nullopt);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(funnel.size(), 1u);
  EXPECT_EQ(unlockDialogs, 1);

  // The cycle of four skips the row without a step and starts again after its last.
  std::vector<std::string> given;
  // Each claim restarts the wait from its own time, and steps of 24 hours clear the 23 needed. A
  // refused claim would show up as "none" in the list.
  for (int day = 1; day <= 8; ++day) {
    now = kTen + day * 24h;
    given.push_back(QVDailyChestsManager::TryClaimChest().value_or("none"));
  }
  // The count of chests already received, modulo the four rows, picks the row: 1 gives Chest_B on
  // the first day, and 8 gives 0, Chest_A, on the eighth.
  EXPECT_EQ(given, (std::vector<std::string>{"Chest_B", "Chest_C", "Chest_D", "Chest_A", "Chest_B", "Chest_C", "Chest_D",
                                             "Chest_A"}));
  EXPECT_EQ(QVDailyChestsManager::GetTotalChestsCollected(), 9);
  EXPECT_EQ(QVDailyChestsManager::GetIdOfNextDailyChest(), "Chest_B") << "9 received of 4 rows: the second row";
}

TEST_F(DailyChests, AChestSheetWithoutRowsGivesNoChestLogsItAndKeepsTheChestWaiting) {
  testing_support::LogCapture log;
  // The only row has no step, so it is skipped and the load reports zero definitions.
  EXPECT_EQ(DailyChestDefinition::LoadDailyChestDefinitions(ChestSheet({{"", "OnlyAComment"}}).get()), 0u);
  EXPECT_TRUE(log.Contains("_Data_DailyChests has no rows")) << "the sheet's error";
  EXPECT_EQ(DailyChestDefinition::LoadDailyChestDefinitions(nullptr), 0u);
  EXPECT_TRUE(log.Contains("_Data_DailyChests is missing"));

  StartOver();
  QVDailyChestsManager::OnCampLoaded(30);
  // The power of 30 has unlocked the chests, so it is the empty sheet that refuses the claim. The
  // count, the save and the wait must all stay untouched, or the player would lose a day for
  // nothing.
  EXPECT_EQ(QVDailyChestsManager::TryClaimChest(), std::nullopt);
  EXPECT_EQ(QVDailyChestsManager::GetTotalChestsCollected(), 0);
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(QVDailyChestsManager::IsDailyChestUnlocked()) << "the chest still waits for a sheet that has one";
}

TEST_F(DailyChests, TheSavedValuesComeBackToTheTick) {
  StartOver();
  QVDailyChestsManager::OnCampLoaded(30);
  // The odd milliseconds would expose a save that rounds the time to whole seconds.
  now = kTen + 123ms;
  ASSERT_TRUE(QVDailyChestsManager::TryClaimChest());
  SaveData_PlayerData record;
  QVDailyChestsManager::OnSave(record);
  // Going through the exported form checks what is really stored, not just the fields of the
  // record in memory.
  const SaveData_PlayerData reread{record.Export()};

  StartOver();
  // Shows that the new manager starts locked, so the unlock seen after OnLoad can only come from
  // the record.
  EXPECT_FALSE(QVDailyChestsManager::IsUnlockedByDP());
  QVDailyChestsManager::OnLoad(reread);
  EXPECT_EQ(QVDailyChestsManager::TimeOfLastDailyChest(), kTen + 123ms);
  EXPECT_EQ(QVDailyChestsManager::GetTotalChestsCollected(), 1);
  EXPECT_TRUE(QVDailyChestsManager::IsUnlockedByDP());
  // The clock still stands at the moment of the claim, so the restored wait has its full 23 hours
  // to run.
  EXPECT_FALSE(QVDailyChestsManager::IsDailyChestUnlocked());
}

TEST_F(DailyChests, TheCampMergesThePlinthMapOnlyWhileTheStreakIsOffAndRetentionChestsAreOn) {
  EXPECT_EQ(QVDailyChestsManager::GetDailyRewardLevelFile(true), "Levels/Level_Home_PlinthOnly");
  EXPECT_EQ(QVDailyChestsManager::GetDailyRewardLevelFile(false), std::nullopt);
  // No new manager is needed: the streak is asked for again at each call.
  streakOn = true;
  EXPECT_EQ(QVDailyChestsManager::GetDailyRewardLevelFile(true), std::nullopt);
}

TEST(DailyChestView, TheMeterReadsTheCollectTextWithTheNextChestsNumberOrTheTimeLeft) {
  const std::string collect = ScriptLocalization::Get("Script/Chest_Room_Collect");
  // A negative time left means ready and shows the number. Zero still counts as waiting, which
  // agrees with the chest not being ready at exactly 23 hours.
  EXPECT_EQ(QVDailyChestView::MeterLabel(-1.0, 13), collect + " (#13)");
  EXPECT_EQ(QVDailyChestView::MeterLabel(0.0, 13).find("(#"), std::string::npos) << "a chest not yet ready has no number";
}

}  // namespace
}  // namespace ashvale
