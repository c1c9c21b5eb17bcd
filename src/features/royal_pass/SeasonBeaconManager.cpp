/*
 * Answers at which beacon level a season reward counts: the level stored when it was claimed, or
 * the current one while it is unclaimed. Setup hands this lookup to the season's shared reward
 * levels, claims store their level in the beacon record, and SyncSeason starts those levels afresh
 * when the season changes. The same record holds the tutorial step, while the level data tells
 * when the beacon can be upgraded.
 */
#include "features/royal_pass/SeasonBeaconManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassEvents.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

// The loaded flag tells a record not yet read from one that was read and found absent, so an
// absent file is not read again.
struct BeaconState {
  std::shared_ptr<SaveData_RoyalPassBeaconProgress> data;
  bool loaded = false;
};

// The season's state of this part, per season (RoyalPassEvents).
BeaconState& S() { return RoyalPassEvents::Get().Locals().Get<BeaconState>(); }

SeasonBeaconServices& Services() { return RoyalPassEvents::Get().beacon; }

std::vector<SeasonBeaconLevelData> Levels() { return Services().levels ? Services().levels() : std::vector<SeasonBeaconLevelData>{}; }

}  // namespace

Logger& SeasonBeaconManager::_log() {
  static Logger& logger = Logger::Factory::Create<SeasonBeaconManager>();
  return logger;
}

void SeasonBeaconManager::Setup() {
  SeasonRewardLevels& levels = RoyalPassEvents::Get().rewardLevels;
  levels.isPlayerInTest = [] { return IsPlayerInTest(); };
  levels.levelFor = [](bool freeReward, std::int32_t questId, std::int32_t clamp) { return GetLevelFor(freeReward, questId, clamp); };
  // This hook saves and then tells the listeners that reward levels changed; Save below writes
  // without telling them.
  SaveData_RoyalPassBeaconProgress::SetSaveFile([](const SaveData_RoyalPassBeaconProgress& record) {
    if (Services().save) Services().save(record);
    RoyalPassEvents::Get().OnRewardLevelsChanged.Notify();
  });
}

void SeasonBeaconManager::Save() {
  if (S().data && Services().save) Services().save(*S().data);
}

// Replaces the record in memory, so a reference taken from Data() must not be kept across this
// call.
void SeasonBeaconManager::ReloadFromSave() {
  S().data = Services().load ? Services().load() : nullptr;
  S().loaded = true;
}

// Loads the record on first use; when there is none, it creates the initial one and saves it at
// once. Even the plain readers below can therefore cause a load and a write.
SaveData_RoyalPassBeaconProgress& SeasonBeaconManager::Data() {
  if (!S().data) {
    if (!S().loaded) ReloadFromSave();
    if (!S().data) {
      S().data = std::make_shared<SaveData_RoyalPassBeaconProgress>(SaveData_RoyalPassBeaconProgress::CreateInitialInstance());
      Save();
    }
  }
  return *S().data;
}

bool SeasonBeaconManager::IsPlayerInTest() { return Services().isPlayerInTest && Services().isPlayerInTest(); }
std::int32_t SeasonBeaconManager::BeaconLevel() { return Services().beaconLevel ? Services().beaconLevel() : 0; }
bool SeasonBeaconManager::IsTutorialStarted() { return Data().TutorialStep != SeasonBeaconTutorialSteps::NOT_STARTED; }
bool SeasonBeaconManager::IsTutorialCompleted() { return Data().TutorialStep == SeasonBeaconTutorialSteps::IDLE; }
SeasonBeaconTutorialSteps SeasonBeaconManager::CurrentTutorialStep() { return Data().TutorialStep; }

bool SeasonBeaconManager::PointingArrowEnabled() {
  const SeasonBeaconTutorialSteps step = Data().TutorialStep;
  return step == SeasonBeaconTutorialSteps::FIRST_TAP || step == SeasonBeaconTutorialSteps::SECOND_TAP;
}

void SeasonBeaconManager::ChangeTutorialPhase(SeasonBeaconTutorialSteps step) {
  Data().TutorialStep = step;
  Save();
}

bool SeasonBeaconManager::IsMissionRewardClaimable() {
  return Services().isMissionRewardClaimable && Services().isMissionRewardClaimable();
}

bool SeasonBeaconManager::IsMaxLevelReached() {
  if (!IsPlayerInTest()) return false;
  // Levels count from 0, so with five entries level 5 is the top. With no level data a player in
  // the test is at the top at once.
  return BeaconLevel() >= static_cast<std::int32_t>(Levels().size());
}

std::int32_t SeasonBeaconManager::GetRequiredMissionProgressToNextLevel() {
  const std::vector<SeasonBeaconLevelData> levels = Levels();
  const std::int32_t level = BeaconLevel();
  // A level outside the data (the top, or data missing) has nothing left to reach.
  if (IsMaxLevelReached() || level < 0 || level >= static_cast<std::int32_t>(levels.size())) return -1;
  // Mission thresholds are running totals, so the need is the difference to the level below. With
  // thresholds 3, 8 and 15, level 0 needs 3, level 1 needs 5 and level 2 needs 7.
  const std::int32_t below = level == 0 ? 0 : levels[static_cast<std::size_t>(level - 1)].MissionThreshold;
  return levels[static_cast<std::size_t>(level)].MissionThreshold - below;
}

std::int32_t SeasonBeaconManager::GetRequiredDragonPowerToNextLevel() {
  const std::vector<SeasonBeaconLevelData> levels = Levels();
  const std::int32_t level = BeaconLevel();
  if (IsMaxLevelReached() || level < 0 || level >= static_cast<std::int32_t>(levels.size())) return -1;
  // Unlike the missions, this is the whole threshold, because it is compared with the camp's total
  // power.
  return levels[static_cast<std::size_t>(level)].DpThreshold;
}

bool SeasonBeaconManager::IsReadyToUpgrade(std::int32_t progressOffset) {
  if (IsMaxLevelReached()) return false;
  const std::int32_t missions = GetRequiredMissionProgressToNextLevel();
  const std::int32_t power = GetRequiredDragonPowerToNextLevel();
  // Outside the test the top-level check answers false, so a level past the data gets here with
  // -1, which zero progress would otherwise satisfy.
  if (missions < 0 || power < 0) return false;
  const std::int32_t inLevel = Services().missionProgressInLevel ? Services().missionProgressInLevel() : 0;
  const std::int32_t camp = Services().campDragonPower ? Services().campDragonPower() : 0;
  // The offset counts missions on top of the stored progress: with 5 needed and 4 done, an offset
  // of 1 is enough if the power is reached too.
  return progressOffset + inLevel >= missions && camp >= power;
}

void SeasonBeaconManager::ClaimReward(bool freeReward, std::int32_t rewardId) {
  if (freeReward) Data().ClaimFreeRewardAtLevel(rewardId, BeaconLevel());
  else Data().ClaimRoyalRewardAtLevel(rewardId, BeaconLevel());
}

std::int32_t SeasonBeaconManager::GetRewardClaimLevel(bool freeReward, std::int32_t rewardId) {
  return freeReward ? Data().GetFreeRewardLevel(rewardId) : Data().GetRoyalRewardLevel(rewardId);
}

std::int32_t SeasonBeaconManager::GetLevelFor(bool freeReward, std::int32_t rewardId, std::int32_t clamp) {
  std::int32_t level = GetRewardClaimLevel(freeReward, rewardId);
  // A negative level means no claim is recorded. A reward claimed at level 2 stays at 2 when the
  // beacon reaches 4, while an unclaimed one follows to 4, or to 3 under a clamp of 3.
  if (level < 0) level = BeaconLevel();
  // The upper bound is raised to at least 0 because std::clamp is undefined when it lies below the
  // lower one.
  return std::clamp(level, 0, std::max(clamp, 0));
}

void SeasonBeaconManager::SyncSeason() {
  SaveData_RoyalPassBeaconProgress& data = Data();
  const std::string season = RoyalPassConfigManager::GetSeasonId().value_or(std::string());
  // The reset must come before the loop, or levels kept from the last season would pass for claims
  // of quests with the same ids.
  if (season != data.CurrentSeason.value_or(std::string())) {
    data.CurrentSeason = season;
    data.ResetRewardLevels();
  }
  // Rewards claimed without a recorded level get the fixed starting level, so they do not follow
  // the beacon upwards. Levels already recorded are left alone, which lets this run repeatedly.
  for (const SeasonQuestData& quest : RoyalPassConfigManager::GetQuests()) {
    if (RoyalPassProgressManager::IsRewardClaimed(quest.Id, false) && data.GetFreeRewardLevel(quest.Id) < 0)
      data.ClaimFreeRewardAtLevel(quest.Id, StartingLevelForMigratingUsers);
    if (RoyalPassProgressManager::IsRewardClaimed(quest.Id, true) && data.GetRoyalRewardLevel(quest.Id) < 0)
      data.ClaimRoyalRewardAtLevel(quest.Id, StartingLevelForMigratingUsers);
  }
  Save();
  RoyalPassEvents::Get().OnRewardLevelsChanged.Notify();
}

}  // namespace ashvale
