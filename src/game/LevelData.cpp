/*
 * Builds a level's data from one row of the level sheet and its saved progress, then answers
 * questions about its goals, stars, rewards, challenges and names. The constructor reads the row
 * first, because the save record is looked up by the id and the home stats by the kind of level
 * found there. Links between levels are made later by PostLoadProcess, once the other levels can
 * be looked up. Goals come in through AddChainGoal, and TryUpdateActiveGoalSetIfChainsExist then
 * picks the open goal of each chain. Much of the rest is worked out on demand from the saved
 * counters, such as TimesWon and NumProgressRewardsCollected.
 */
#include "game/LevelData.h"

#include <algorithm>
#include <cmath>

#include "app/AshvaleAppConfig.h"
#include "board/Component_FilledWithDeath.h"
#include "core/ErrorReporting.h"
#include "core/ExcelRowReader.h"
#include "core/Globals.h"
#include "economy/ChaliceTestManager.h"
#include "game/Data_Levels.h"
#include "game/LevelDataHooks.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Column = _Data_Levels;

// The level sheet's reads: a cell the row does not have reads as empty, 0 or false.
class RowReader : public ExcelRowReader<Column> {
 public:
  using ExcelRowReader::ExcelRowReader;

  // The object definition the cell names; none for an empty cell or a name the table lacks.
  std::shared_ptr<MatchObjectDefinition> Object(Column column) const {
    if (!Set(column)) return nullptr;
    const auto* definition = MatchObjectDefinition::Definitions.Find(Text(column));
    return definition != nullptr ? *definition : nullptr;
  }
  // Joins two cells into seconds: 2 and 30 give 150. A missing cell counts as 0.
  float MinutesAndSeconds(Column minutes, Column seconds) const { return Float(minutes) * 60.0f + Float(seconds); }
};

// The id as it may stand in a report: at most 64 characters, anything but printable ASCII as '?'.
std::string PrintableId(std::string_view id) {
  std::string text(id.substr(0, LevelData::k_maxLevelIdLength));
  for (char& c : text) {
    // Where char is signed, bytes above 0x7F are negative and fall under the first test; where it
    // is unsigned, the second catches them.
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  // The dots mark a cut id and come on top of the length limit.
  if (id.size() > LevelData::k_maxLevelIdLength) text += "...";
  return text;
}

}  // namespace

// The id names the save file, so neither a dot nor a path separator is accepted. The ranges are
// spelled out so that the answer does not depend on the locale, as isalnum would.
bool LevelData::IsValidLevelId(std::string_view levelId) {
  if (levelId.empty() || levelId.size() > k_maxLevelIdLength) return false;
  return std::all_of(levelId.begin(), levelId.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ' ' ||
           c == '-';
  });
}

// The message shows the base id when the level id is empty, so that the report still names
// something; the keys carry both as they came.
void LevelData::ReportInvalidLevelId(std::string_view where, std::string_view levelId, std::string_view baseLevelId) {
  ErrorReporting::RecordException(
      "Level Definition Error",
      std::string(where) + ": the level id '" + PrintableId(levelId.empty() ? baseLevelId : levelId) +
          "' is refused (1 to 64 letters, digits, '_', ' ' or '-')",
      ErrorKeys{{"LevelId", PrintableId(levelId)}, {"BaseLevelId", PrintableId(baseLevelId)}});
}

// Keeps the address of the hooks, not a copy, so they must outlive the level. The order of the
// reads matters: the id comes before the energy cost, the home flag before the targets, and the
// targets before the challenges that use them.
LevelData::LevelData(const ExcelRowData& row, const LevelDataHooks& hooks) : m_hooks(&hooks) {
  const RowReader r(row);

  // Columns 0, 1, 2, 15, 16, 18, 68, 69.
  LevelID = r.Text(Column::Level_ID);
  MapVersion = r.Int(Column::Ver);
  if (r.Set(Column::Chain__)) LevelChainNumber = r.Text(Column::Chain__);
  LevelCompletion_PrefabName = r.Text(Column::Level_Completion__Prefab_Needed);
  LevelCompletion_PrefabAmount = r.Int(Column::Level_Completion__Prefab_Count);
  MusicTrackIndex = r.Int(Column::Music);
  m_locKey_levelBanner = r.Text(Column::Key___Banner);
  m_locKey_nameOnMapOverride = r.Text(Column::Key___Map_Name_Override);

  // The flags.
  IsAHomeArea = r.Bool(Column::Is_a_Home_Area);
  IsChallenge = r.Bool(Column::Challenge_);
  IsSecret = r.Bool(Column::Secret_);
  IsTest = r.Bool(Column::Test_);
  // The sheet states the opposite, so an empty cell means that the level saves.
  Saves = !r.Bool(Column::Don_t_Save_);
  StartsVisible = r.Bool(Column::Starts_Visible);

  LevelLootPrefix = r.Text(Column::Level_Loot_Prefix);
  // The sheet's cost is only an input here; the chalice test manager has the last word for this
  // level id.
  EnergyCost = ChaliceTestManager::GetChaliceCostForLevel(LevelID, r.Int(Column::Energy_Cost));
  TomeTipID = r.Text(Column::Tome_Tip);
  ShowArrowOnTomeTip = r.Bool(Column::Show_Arrow_on_Tome_Tip);
  LevelStartTipID = r.Text(Column::Level_Start_Tip);
  // The alternative list replaces the usual one only when challenge levels are optional and the
  // row fills that cell; otherwise the usual unlocks hold.
  m_levelUnlockIDs = AshvaleAppConfig::CHALLENGE_LEVELS_OPTIONAL() && r.Set(Column::Level_Unlocks_Challenge_AB)
                         ? r.List(Column::Level_Unlocks_Challenge_AB)
                         : r.List(Column::Level_Unlocks);
  if (r.Set(Column::Event_Type)) EventType = r.Int(Column::Event_Type);
  ZomblinTowerID = r.Text(Column::Zomblin_Tower_ID);
  LevelCompleteSoundIndex = r.Int(Column::Level_Complete_Sound_Index);
  // An empty cell reads as 0 and so ends up as sound 1, like any other number outside 1 to 5.
  if (LevelCompleteSoundIndex < 1 || LevelCompleteSoundIndex > 5) LevelCompleteSoundIndex = 1;

  if (r.Set(Column::Goal_Reward_Prefab)) _goalRewardPrefabRef = r.Text(Column::Goal_Reward_Prefab);
  if (r.Set(Column::Shop_Tags)) ShopTags = r.List(Column::Shop_Tags);

  // A home area keeps the initial values of its targets, even if the row has cells for them.
  if (!IsAHomeArea) {
    TimeTarget_Good = r.MinutesAndSeconds(Column::Good_Mins, Column::Good_Secs);
    TimeTarget_Great = r.MinutesAndSeconds(Column::Great_Mins, Column::Great_Secs);
    TimeTarget_Epic = r.MinutesAndSeconds(Column::Epic_Mins, Column::Epic_Secs);
    ScoreTarget_Good = r.Int(Column::Good_Score);
    ScoreTarget_Great = r.Int(Column::Great_Score);
    ScoreTarget_Epic = r.Int(Column::Epic_Score);
  }

  // The three challenges take the good, great and epic times in that order, so these targets must
  // have been read by now. The version 1 time goes to each Init as well, next to the challenge's
  // own time.
  if (IsChallenge) {
    const float v1Time = r.MinutesAndSeconds(Column::v1_Mins, Column::v1_Secs);
    const struct {
      Column reward;
      Column cost;
      float time;
      ChallengeLevelDifficultyID difficulty;
    } challenges[3] = {
        {Column::Challenge_Reward_1, Column::Reward_Dupe_Cost_Gems_1, TimeTarget_Good,
         ChallengeLevelDifficultyID::Level1},
        {Column::Challenge_Reward_2, Column::Reward_Dupe_Cost_Gems_2, TimeTarget_Great,
         ChallengeLevelDifficultyID::Level2},
        {Column::Challenge_Reward_3, Column::Reward_Dupe_Cost_Gems_3, TimeTarget_Epic,
         ChallengeLevelDifficultyID::Level3},
    };
    ChallengeData.emplace();
    for (std::size_t i = 0; i < 3; ++i) {
      (*ChallengeData)[i].Init(challenges[i].time, r.Text(challenges[i].reward), r.Int(challenges[i].cost),
                               challenges[i].difficulty, v1Time);
    }
    // Version 1 has a single challenge, kept beside the three, so that GetChallengeV2Data can
    // choose between them at run time by the config.
    ChallengeData_Version1.emplace();
    ChallengeData_Version1->Init(v1Time, r.Text(Column::v1_Reward), r.Int(Column::v1_Dupe_Cost),
                                 ChallengeLevelDifficultyID::Level1, v1Time);
  }

  // Read only when the cell is filled, as an empty one would otherwise overwrite the default with
  // 0.
  if (r.Set(Column::Challenge_Secs_Inc)) ChallengeTimeLimitSecondsPurchase = r.Float(Column::Challenge_Secs_Inc);

  // The camera start needs all three of x, y and zoom.
  if (r.Set(Column::Start_X) && r.Set(Column::Start_Y) && r.Set(Column::Zoom_16x9)) {
    StartCameraVars = {r.Float(Column::Start_X), r.Float(Column::Start_Y), r.Float(Column::Zoom_16x9)};
    // Not part of the condition above, so it is 0 when the row leaves it empty.
    StartZoom4x3Override = r.Float(Column::Zoom_4x3);
    HasStartCameraVars = true;
  }

  if (r.Set(Column::Enemy_Scenario_ID)) {
    EnemyScenario = m_hooks->findEnemyScenario(r.Text(Column::Enemy_Scenario_ID));
  }

  if (r.Set(Column::Wind_Loot)) {
    WindLoot wind;
    wind.LootTable = r.Text(Column::Wind_Loot);
    wind.SpeedRange = r.RangeFloat(Column::Wind_Loot_Speed_Range);
    wind.SpawnDelayRangeSeconds = r.RangeFloat(Column::Wind_Loot_Spawn_Delay_Range_Seconds);
    wind.CountPerWaveRange = r.RangeInt(Column::Wind_Loot_Count_per_Wave_Range);
    wind.WaveDelayRangeSeconds = r.RangeFloat(Column::Wind_Loot_Wave_Delay_Range_Seconds);
    WindLootData = std::move(wind);
  }

  if (r.Set(Column::Timed_Chest_Prefix)) {
    const std::string prefix = r.Text(Column::Timed_Chest_Prefix);
    // A prefix "Wood" gives "WoodT1" to "WoodT3" and "WoodT1_Big" to "WoodT3_Big".
    TimedChests_BasicSize = std::array<std::string, 3>{prefix + "T1", prefix + "T2", prefix + "T3"};
    TimedChests_BigSize = std::array<std::string, 3>{prefix + "T1_Big", prefix + "T2_Big", prefix + "T3_Big"};
  }

  FreeRewardEgg = r.Object(Column::Basic_Reward_Egg);
  RareRewardEgg = r.Object(Column::Rare_Reward_Egg);
  FreeCoin1 = r.Object(Column::Free_Coin_1);
  if (r.Set(Column::Free_Coin_Count_Range)) FreeCoin_CountRange = r.RangeInt(Column::Free_Coin_Count_Range);
  FreeReward_Chance1 = r.Object(Column::Free_Reward_Chance_1);
  FreeReward_Chance2 = r.Object(Column::Free_Reward_Chance_2);
  // The chance is read only along with the loot; without the loot both keep their initial values.
  if (r.Set(Column::Premium_Loot)) {
    PremiumReward = r.Object(Column::Premium_Loot);
    PremiumRewardChance = r.Float(Column::Premium_Loot_Chance);
  }
  if (r.Set(Column::Disable_Creation_Loot_)) CreationLootDisabled = r.Bool(Column::Disable_Creation_Loot_);
  EliteReward_Nest = r.Object(Column::Elite_Reward__Egg_Nest);
  ExaltedReward_Nest = r.Object(Column::Exalted_Reward__Egg_Nest);
  MaxFreeLoot = r.Int(Column::Max_Free_Loot);
  LevelProgressReward1 = r.Text(Column::Progress_Reward_1);

  // Must follow the row: the save record is found by LevelID, and the home stats depend on the
  // home flag.
  LoadSaveFileData();
  TryLoadHomeStats();
}

LevelData::~LevelData() = default;

void LevelData::LoadSaveFileData() {
  if (!IsValidLevelId(LevelID)) {
    // The id would name the save file: no progress is read for it.
    ReportInvalidLevelId("Loading level progress", LevelID, "");
    NoSaveFile_SetDefaults();
    return;
  }
  const std::optional<SaveData_LevelStats> record = m_hooks->loadLevelStats(LevelID);
  if (record) {
    InitWithSaveFileData(*record);
  } else {
    NoSaveFile_SetDefaults();
  }
}

void LevelData::NoSaveFile_SetDefaults() {
  // A default record goes through the same path as a loaded one, so a level without a save starts
  // with the record's own defaults.
  InitWithSaveFileData(SaveData_LevelStats{});
}

// The mirror of GetSaveDataObject. A counter added to one must be added to the other, or it is
// lost between saving and loading.
void LevelData::InitWithSaveFileData(const SaveData_LevelStats& record) {
  TimesWon = record.m_timesWon;
  TimesLost = record.m_timesLost;
  MaxStarsAchieved = record.m_maxStarsAchieved;
  HighScore = record.m_highScore;
  BestTime = record.m_bestTime;
  TimesWonSinceLastReward = record.m_timesWonSinceLastReward;
  NumProgressRewardsCollected = record.m_numProgressRewardsCollected;
  TimesExitedWithoutEnd = record.m_timesExitedWithoutEnd;
}

SaveData_LevelStats LevelData::GetSaveDataObject() const {
  SaveData_LevelStats record;
  record.m_timesWon = TimesWon;
  record.m_timesLost = TimesLost;
  record.m_maxStarsAchieved = MaxStarsAchieved;
  record.m_highScore = HighScore;
  record.m_bestTime = BestTime;
  record.m_timesWonSinceLastReward = TimesWonSinceLastReward;
  record.m_numProgressRewardsCollected = NumProgressRewardsCollected;
  record.m_timesExitedWithoutEnd = TimesExitedWithoutEnd;
  return record;
}

void LevelData::TryLoadHomeStats() {
  if (!IsAHomeArea && !IsDragonHouseLevel()) return;
  if (std::optional<SaveData_HomeStats> record = m_hooks->loadHomeStats()) HomeStats = std::move(record);
  // A record with no dragon power counts as no home stats, so whoever finds HomeStats set after
  // this can rely on a power other than 0.
  if (HomeStats && HomeStats->m_dragonPower == 0) HomeStats.reset();
}

// Needs the levels to exist already, since it looks each one up and keeps plain pointers in both
// directions. An id that finds no level is skipped. Links are appended without a check for
// repeats, so a second run without Unlink would double them.
void LevelData::PostLoadProcess(const std::function<LevelData*(const std::string& levelId)>& levelById) {
  if (!m_levelUnlockIDs) return;
  for (const std::string& id : *m_levelUnlockIDs) {
    LevelData* child = levelById(id);
    if (child == nullptr) continue;
    Children.push_back(child);
    child->Parents.push_back(this);
  }
}

// Takes this level out of its relatives' lists before clearing its own, as those lists are the
// only way to find them. The destructor does not do it, so it has to be called before the level is
// destroyed while relatives live on. Erasing by value also removes repeated links.
void LevelData::Unlink() {
  const auto drop = [this](std::vector<LevelData*>& list) { std::erase(list, this); };
  for (LevelData* child : Children) drop(child->Parents);
  for (LevelData* parent : Parents) drop(parent->Children);
  Children.clear();
  Parents.clear();
}

// Goals and stars.

const LevelData::GoalList* LevelData::Chain(GoalChainID id) const {
  // Null both when the level has no chains at all and when it lacks this one.
  if (!ChainGoals) return nullptr;
  return ChainGoals->Find(id);
}

std::int32_t LevelData::ChainCount(GoalChainID id) const {
  const GoalList* chain = Chain(id);
  return chain != nullptr ? static_cast<std::int32_t>(chain->size()) : 0;
}

std::int32_t LevelData::CountCompleteGoalsInList(const GoalList* list) {
  if (list == nullptr) return 0;
  return static_cast<std::int32_t>(
      std::count_if(list->begin(), list->end(), [](const GoalPtr& goal) { return goal && goal->m_completed; }));
}

bool LevelData::HasUncompletedGoals(GoalChainID chainId) const {
  const GoalList* chain = Chain(chainId);
  // A chain that does not exist has nothing left to complete, so the answer is false.
  if (chain == nullptr) return false;
  return CountCompleteGoalsInList(chain) < static_cast<std::int32_t>(chain->size());
}

// Uses the same test as GoalsCompleteTotal, so the completed count and its maximum refer to the
// same goals. Change the two together.
std::int32_t LevelData::MaxStars() const {
  return CountsChains() ? GoalChainTotalCount() : static_cast<std::int32_t>(ActiveStarGoals.size());
}

std::int32_t LevelData::GoalsCompleteTotal() const {
  return CountsChains() ? GoalsCompleteInAllChains() : GoalsCompleteInCurrentStarSet();
}

LevelData::GoalList LevelData::AllStarGoals() const {
  // ActiveStarGoals holds at most one goal per chain, so it is the full set only for levels
  // without chains; the others are joined in the order A, B, C.
  if (!SupportsChainGoals()) return ActiveStarGoals;
  GoalList all;
  for (const GoalList* chain : {GoalChainA(), GoalChainB(), GoalChainC()}) {
    if (chain != nullptr) all.insert(all.end(), chain->begin(), chain->end());
  }
  return all;
}

std::int32_t LevelData::ChallengeStars() const {
  if (!AshvaleAppConfig::CHALLENGE_LEVEL_VERSION_2_ACTIVE()) return 0;
  // Each win is worth a star up to three: 2 wins give 2 stars, 5 wins give 3.
  return std::min(TimesWon, 3);
}

std::int32_t LevelData::DisplayStars() const {
  // An unfinished version 2 challenge shows its wins as stars; from the third win on, or with
  // challenges switched off, the saved maximum is shown.
  if (IsChallenge && AshvaleAppConfig::CHALLENGE_LEVELS_ENABLED() &&
      AshvaleAppConfig::CHALLENGE_LEVEL_VERSION_2_ACTIVE() && ChallengeStars() < 3) {
    return ChallengeStars();
  }
  return MaxStarsAchieved;
}

void LevelData::TryVerifyUniqueLocalID_AndAddToGoalIDMap(const GoalPtr& goal) {
  if (!goal) return;
  if (!AllGoalsIDMap)
    AllGoalsIDMap = std::make_unique<UberDictionary<std::string, GoalPtr>>("ChainGoalIDMap", "LevelData");
  // The first goal with a given id keeps its place; a later one with the same id is left out of
  // the map without a report.
  if (!AllGoalsIDMap->ContainsKey(goal->LocalID)) AllGoalsIDMap->Add(goal->LocalID, goal);
}

void LevelData::AddChainGoal(const GoalPtr& goal) {
  // Null goals are refused here, so a chain built by this method has none.
  if (!goal || goal->ChainID == GoalChainID::NONE || !SupportsChainGoals()) return;
  if (!ChainGoals) ChainGoals = std::make_unique<UberDictionary<GoalChainID, GoalList>>("ChainGoals", "LevelData");
  GoalList* chain = ChainGoals->Find(goal->ChainID);
  if (chain == nullptr) {
    ChainGoals->Add(goal->ChainID, GoalList{});
    // Looked up again to get the list stored in the dictionary, which is the one that must receive
    // the goal.
    chain = ChainGoals->Find(goal->ChainID);
  }
  chain->push_back(goal);
  // The size after the push is the goal's place counted from 1: the third goal added gets 3. The
  // order of the calls therefore is the order of the chain.
  goal->ChainQuestNumber = static_cast<std::int32_t>(chain->size());
}

void LevelData::PutNextChainGoalIntoStarSlot(const GoalList& chain) {
  const auto open =
      std::find_if(chain.begin(), chain.end(), [](const GoalPtr& goal) { return goal && !goal->m_completed; });
  // A chain whose goals are all completed adds nothing.
  if (open != chain.end()) ActiveStarGoals.push_back(*open);
}

// Rebuilds the active set from nothing, so it can be called again after a goal is completed to
// bring up the next. A finished chain leaves no gap: with A done, B's open goal moves to index 0.
// Levels without chain support keep their set untouched.
void LevelData::TryUpdateActiveGoalSetIfChainsExist() {
  if (!SupportsChainGoals()) return;
  ActiveStarGoals.clear();
  for (const GoalList* chain : {GoalChainA(), GoalChainB(), GoalChainC()}) {
    if (chain != nullptr && !chain->empty()) PutNextChainGoalIntoStarSlot(*chain);
  }
}

// Progress rewards.

std::int32_t LevelData::GetTotalWinsNeededForThisProgressReward() const {
  if (!HasProgressRewards()) return k_noProgressRewardWins;
  // The three rewards repeat in rounds, each round raising the wins needed by one increment. With
  // 7 collected, 7 % 3 = 1 picks the second base and 7 / 3 = 2 adds two increments. A negative
  // count from a record is taken as 0.
  const std::int32_t n = std::max(NumProgressRewardsCollected, 0);
  const std::int32_t base = n % 3 == 0 ? k_baseWinsToReward1 : n % 3 == 1 ? k_baseWinsToReward2 : k_baseWinsToReward3;
  // Saturates: a record with a huge reward count must not wrap the wins needed below zero.
  const std::int64_t total = static_cast<std::int64_t>(n / 3) * k_winRequirementIncrement + base;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

std::string LevelData::GetProgressRewardPrefabName() const {
  if (!HasProgressRewards()) return {};
  // Follows the same cycle as the wins needed: 4 collected gives 4 % 3 = 1, the second reward.
  // Only the first reward comes from the level's row; the other two are shared, and are empty when
  // unset.
  switch (std::max(NumProgressRewardsCollected, 0) % 3) {
    case 0:
      return LevelProgressReward1;
    case 1:
      return k_levelProgressReward2.value_or(std::string());
    default:
      return k_levelProgressReward3.value_or(std::string());
  }
}

std::int32_t LevelData::GetCurrentProgressRewardNumber() const {
  // The place in the round, from 1 to 3: with 5 collected it is 5 % 3 + 1 = 3.
  return std::max(NumProgressRewardsCollected, 0) % 3 + 1;
}

float LevelData::GetProgressPercentToProgressReward() const {
  const std::int32_t total = GetTotalWinsNeededForThisProgressReward();
  if (total == 0) return 0.0f;
  // A fraction, not a percentage, and not capped: 12 wins where 10 are needed give 1.2. The test
  // above avoids dividing by zero.
  return static_cast<float>(TimesWonSinceLastReward) / static_cast<float>(total);
}

// Other rewards.

std::shared_ptr<MatchObjectDefinition> LevelData::GetRandomEggRewardDef() const {
  // The coin is flipped only when both eggs exist; otherwise the one present is given, or null
  // when there is neither.
  if (FreeRewardEgg && RareRewardEgg) return Globals::CoinFlip() ? FreeRewardEgg : RareRewardEgg;
  return FreeRewardEgg ? FreeRewardEgg : RareRewardEgg;
}

std::string LevelData::GetRandomEggReward() const {
  const auto definition = GetRandomEggRewardDef();
  return definition ? definition->PrefabName : std::string();
}

// Challenges.

const ChallengeLevelData* LevelData::ChallengeAt(std::int32_t index) const {
  // Returns a pointer into ChallengeData, valid only as long as this level keeps it. The index
  // counts from 0.
  if (!ChallengeData || index < 0 || index > 2) return nullptr;
  return &(*ChallengeData)[static_cast<std::size_t>(index)];
}

const ChallengeLevelData* LevelData::GetChallengeV2Data() const {
  if (!AshvaleAppConfig::CHALLENGE_LEVEL_VERSION_2_ACTIVE()) {
    return ChallengeData_Version1 ? &*ChallengeData_Version1 : nullptr;
  }
  // The number of wins is the index of the next challenge: none won gives the first, two won the
  // third, and after three there is no further one.
  if (TimesWon > 2) return nullptr;
  return ChallengeAt(TimesWon);
}

float LevelData::GetChallengeTimeLimit(std::int32_t index) const {
  const ChallengeLevelData* challenge = ChallengeAt(index);
  return challenge != nullptr ? challenge->TimeLimit() : k_defaultChallengeTimeLimit;
}

bool LevelData::IsValidChallengeIndex(std::int32_t index) const {
  (void)index;
  return ChallengeData.has_value();
}

std::shared_ptr<MatchObjectDefinition> LevelData::GetChallengeReward(std::int32_t index) const {
  const ChallengeLevelData* challenge = ChallengeAt(index);
  return challenge != nullptr ? challenge->Reward : nullptr;
}

std::int32_t LevelData::GetChallengeRewardDupeCost(std::int32_t index) const {
  const ChallengeLevelData* challenge = ChallengeAt(index);
  return challenge != nullptr ? challenge->RewardDupeCostGems : 0;
}

// Names.

std::string LevelData::DoLevelNameAndBannerSubstitutions(std::string text) const {
  if (LevelChainNumber.empty()) return text;
  static constexpr std::string_view kMark = "{#}";
  // The search goes on behind the inserted text, so a chain number that itself contained the mark
  // could not loop forever. With chain number "3", "Cave {#}" becomes "Cave 3".
  for (std::size_t at = text.find(kMark); at != std::string::npos;
       at = text.find(kMark, at + LevelChainNumber.size())) {
    text.replace(at, kMark.size(), LevelChainNumber);
  }
  return text;
}

std::string LevelData::LevelBanner() const {
  if (m_locKey_levelBanner.empty()) return {};
  return DoLevelNameAndBannerSubstitutions(ScriptLocalization::Get(m_locKey_levelBanner));
}

std::string LevelData::NameOnMapOverride() const {
  if (m_locKey_nameOnMapOverride.empty()) return {};
  return DoLevelNameAndBannerSubstitutions(ScriptLocalization::Get(m_locKey_nameOnMapOverride));
}

std::string LevelData::NameOnMap() const {
  std::string name = NameOnMapOverride();
  // Falls back to the banner also when the override has a key but its text comes out empty.
  return name.empty() ? LevelBanner() : name;
}

const std::string& LevelData::M_LocKey_OnMap() const {
  // Chooses by key alone, without looking at the text, so it can name the override where NameOnMap
  // has fallen back to the banner.
  return m_locKey_nameOnMapOverride.empty() ? m_locKey_levelBanner : m_locKey_nameOnMapOverride;
}

// World map and sound.

std::int32_t LevelData::GetMapLocationDeadLevel() const {
  const auto d = static_cast<std::int32_t>(Component_FilledWithDeath::LowToHighDeadLevels().size());
  const std::int32_t s = MaxStars();
  // A level without stars is either fully alive or fully dead; there are no steps between.
  if (s < 1) return EverCompleted() ? 0 : d;
  const float w = EverCompleted() ? 1.0f : 0.0f;
  // Completion counts as one share beside the stars, hence s + 1. With 10 dead levels and 3 stars,
  // a completed level with 2 stars is 3 / 4 alive, and 0.25 * 10 = 2.5 is cut to 2. All stars plus
  // completion give 0, and no progress gives the full 10.
  const float alive = (w + static_cast<float>(MaxStarsAchieved)) / static_cast<float>(s + 1);
  return static_cast<std::int32_t>(std::trunc((1.0f - alive) * static_cast<float>(d)));
}

std::int32_t LevelData::LevelCompleteSoundClip() const {
  // Any index outside 1 to 4 plays clip 5, unlike in the constructor, which turns an index out of
  // range into 1.
  return LevelCompleteSoundIndex >= 1 && LevelCompleteSoundIndex <= 4 ? LevelCompleteSoundIndex : 5;
}

void LevelData::PlayLevelCompleteSound() const {
  m_hooks->playLevelCompleteSound(LevelCompleteSoundClip());
}

}  // namespace ashvale
