/*
 * Decides what the player's streak is worth today and moves it forward. PostInit reads the sheets,
 * fits the saved record to them and derives the state; after that RefreshState recomputes the
 * state from the last login time whenever something may have changed. Entering the camp or tapping
 * the plinth leads to the calendar or the lost-streak dialog, and closing the calendar on a ready
 * day collects the reward. SaveData holds the lasting progress, while milestones, days and
 * completion flags are rebuilt from it and the sheets. Changes to the record need a Save
 * afterwards to reach the player file.
 */
#include "features/daily/DailyStreakManager.h"

#include <algorithm>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "core/Timer.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

namespace {

// These numbers are the columns' positions in the sheets, so moving a column in a sheet requires
// the same change here.
enum BucketColumn : std::int32_t { Bucket_ID = 0, Dataset = 1, DP_Threshold = 2 };
enum DayColumn : std::int32_t { Day_ID = 0, Reward_Prefab = 1, Reward_Amount = 2, Is_Unique = 3, Has_Pedestal = 4 };
enum MilestoneColumn : std::int32_t { Milestone_ID = 0, Day_Configs = 1 };
enum GroupColumn : std::int32_t { Group_ID = 0, Milestones = 1, Is_Intro_Set = 2 };
enum FlameColumn : std::int32_t { Prefab = 0, EligibleDay = 1 };
enum GemCostColumn : std::int32_t { Day_Index = 0, Gem_Cost = 1 };

// A missing cell reads as empty text; the helpers below likewise give 0, false or an empty list,
// so a sparsely filled row never stops the loading.
std::string Text(const ExcelRowData& row, std::int32_t column) {
  return ExcelCellData::ToText(row[column]).value_or(std::string());
}
std::int32_t Int(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row[column];
  return cell ? cell->Int32() : 0;
}
bool Flag(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row[column];
  return cell && cell->Bool();
}
std::vector<std::string> List(const ExcelRowData& row, std::int32_t column) {
  return ExcelCellData::ToStringArray(row[column]).value_or(std::vector<std::string>());
}
// Column 0 holds the row's key in each of the sheets, and a row without it is skipped as blank.
bool Used(const ExcelRowData& row) { return row.HasValue(0); }

// Rounds down to the start of the day. Integer division rounds towards zero, so negative times
// need the extra step: with a day of 86400 seconds, -1 first gives 0 and is then moved to -86400,
// while 90000 gives 86400 directly.
std::int64_t StartOfDay(std::int64_t seconds) {
  const std::int64_t day = DailyStreakManager::kSecondsPerDay;
  std::int64_t start = (seconds / day) * day;
  if (seconds < 0 && start != seconds) start -= day;
  return start;
}

}  // namespace

// --- Milestones

bool DailyStreakManager::DailyStreakMilestone::CheckComplete(SaveData_DailyStreak* record) {
  // Completion is remembered in the flag and not tested again, so a completed milestone stays so
  // until ResetMilestoneProgress or the start of a group clears it.
  if (IsCompleted) return true;
  if (!record) return false;
  for (const auto& day : Days) {
    const SaveData_DailyStreak_Day* entry = day ? record->GetDayState(day->Id) : nullptr;
    if (!entry || !entry->IsAchieved) return false;
  }
  IsCompleted = true;
  return true;
}

// Clears the saved days along with the flag. Clearing the flag alone would not last, because
// PopulateDailyStreakDaysForMilestones sets it again from the saved days.
void DailyStreakManager::DailyStreakMilestone::ResetMilestoneProgress(SaveData_DailyStreak* record) {
  if (record)
    for (const auto& day : Days)
      if (SaveData_DailyStreak_Day* entry = day ? record->GetDayState(day->Id) : nullptr) entry->IsAchieved = false;
  IsCompleted = false;
}

// The milestone's reward is the reward of its last day; there is none while the days are not
// loaded or when that day's reward has no definition.
std::optional<std::string> DailyStreakManager::DailyStreakMilestone::GetMilestoneRewardPrefab() const {
  if (Days.empty() || !Days.back() || !Days.back()->RewardDefinition) return std::nullopt;
  return Days.back()->RewardDefinition->PrefabName;
}

// --- Life cycle

DailyStreakManager::DailyStreakManager(DailyStreakServices services)
    : dayConfigCache("Daily Streak Day Configs", "DailyStreakManager.cs"),
      milestoneConfigCache("Daily Streak Milestone Configs", "DailyStreakManager.cs"),
      m_services(std::move(services)),
      m_alive(std::make_shared<DailyStreakManager*>(this)) {
  _flameConfigs.reserve(5);
}

// Clearing the shared pointer tells callbacks still held by dialogs or the server request that the
// manager is gone. Unsubscribing comes next, while the services are still alive to do it.
DailyStreakManager::~DailyStreakManager() {
  *m_alive = nullptr;
  UnSubscribe();
}

Logger& DailyStreakManager::_log() {
  static Logger& logger = Logger::Factory::Create<DailyStreakManager>();
  return logger;
}

const char* DailyStreakManager::StateName(State state) {
  switch (state) {
    case State::Unset: return "Unset";
    case State::Disabled: return "Disabled";
    case State::Locked: return "Locked";
    case State::Cooldown: return "Cooldown";
    case State::ReadyToCollect: return "ReadyToCollect";
    case State::Expired: return "Expired";
  }
  return "Unset";
}

// The server may answer after this manager has been destroyed, so the callbacks hold a weak
// pointer and do nothing then. Success and failure both end in PostInit; on failure the streak
// goes on with the experiment record it already has.
void DailyStreakManager::Init() {
  const std::weak_ptr<DailyStreakManager*> alive = m_alive;
  DailyStreakExperimentData::GetFromServer(
      [alive](std::shared_ptr<DailyStreakExperimentData> record) {
        if (const auto self = alive.lock(); self && *self) (*self)->OnSuccessFromServer(std::move(record));
      },
      [alive] {
        if (const auto self = alive.lock(); self && *self) (*self)->PostInit();
      });
}

void DailyStreakManager::OnSuccessFromServer(std::shared_ptr<DailyStreakExperimentData> record) {
  if (SaveData) SaveData->ImportDailyStreakExperimentData(std::move(record));
  PostInit();
}

// The order matters: InitSaveData refuses to work before LoadConfig has finished, and RefreshState
// reports Disabled until both are done. Subscribe already fits the record through
// OnVireqGameWideExperimentsLoaded, so the later InitSaveData call usually returns at once. The
// final Save keeps the group, bucket and day entries chosen on the way.
void DailyStreakManager::PostInit() {
  LoadConfig();
  Subscribe();
  InitSaveData();
  RefreshState();
  Save();
}

// Both flags must drop first, or InitSaveData would take the newly loaded record for one already
// fitted. Until PostInit has run again the feature counts as disabled.
void DailyStreakManager::ReloadFromSave() {
  _isSaveDataInitialized = false;
  _isConfigInitialized = false;
  Init();
}

// --- Sheets

void DailyStreakManager::LoadDayTable(const std::string& bucketId, const ExcelTextDataObject& sheet) {
  if (bucketId.empty()) return;
  DayTable table;
  for (const ExcelRowData& row : sheet.Rows) {
    if (!Used(row)) continue;
    auto day = std::make_shared<DailyStreakDay>();
    day->Id = Text(row, Day_ID);
    const std::string prefab = Text(row, Reward_Prefab);
    day->RewardAmount = Int(row, Reward_Amount);
    if (m_services.findDefinition && !prefab.empty()) day->RewardDefinition = m_services.findDefinition(prefab);
    // A day with a bad reward is reported but kept, so the milestone doesn't become a day shorter
    // through one faulty row.
    if (day->RewardAmount < 1 || !day->RewardDefinition)
      _log().Error("Found invalid reward data for day definition " + day->Id + "!");
    day->RewardIsUnique = Flag(row, Is_Unique);
    day->ShowPedestalInModal = Flag(row, Has_Pedestal);
    table.Set(day->Id, std::move(day));
  }
  dayConfigCache.Set(bucketId, std::move(table));
}

// A sheet that can't be found leaves the earlier contents of its table in place, except for the
// day tables, which are emptied before they are read again. The order follows the dependencies:
// buckets name the day sheets, and groups refer to milestones by id.
void DailyStreakManager::LoadConfig() {
  const auto sheet = [this](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
    return m_services.sheet && !name.empty() ? m_services.sheet(name) : nullptr;
  };
  if (const auto data = sheet(k_BucketDataFileName)) {
    buckets.clear();
    // GetQualifyingBucket stops at the first threshold above the player's power, so the rows are
    // expected in ascending order; nothing here sorts them.
    for (const ExcelRowData& row : data->Rows)
      if (Used(row)) buckets.push_back(BucketConfig{Text(row, Bucket_ID), "_Data_" + Text(row, Dataset), Int(row, DP_Threshold)});
  }
  dayConfigCache.Clear();
  for (const BucketConfig& bucket : buckets)
    if (const auto data = sheet(bucket.DaysDatasetFileName)) LoadDayTable(bucket.Id, *data);
  if (const auto data = sheet(k_MilestonesDataFileName)) {
    milestoneConfigCache.Clear();
    for (const ExcelRowData& row : data->Rows) {
      if (!Used(row)) continue;
      auto milestone = std::make_shared<DailyStreakMilestone>();
      milestone->Id = Text(row, Milestone_ID);
      milestone->DayIds = List(row, Day_Configs);
      milestone->Days.reserve(28);
      // The first row with an id wins and later duplicates are ignored. The cached milestone is
      // shared with the groups, so a milestone listed in two groups has one completion flag for
      // both.
      if (!milestoneConfigCache.ContainsKey(milestone->Id)) milestoneConfigCache.Add(milestone->Id, milestone);
    }
  }
  if (const auto data = sheet(k_GroupsDataFileName)) {
    MilestoneGroups.clear();
    for (const ExcelRowData& row : data->Rows) {
      if (!Used(row)) continue;
      DailyStreakMilestoneGroup group;
      group.Id = Text(row, Group_ID);
      // The first row wins for duplicate group ids too. Skipping before the milestones are read
      // avoids doing that work for a row that is thrown away.
      if (FindGroup(group.Id)) continue;
      group.Milestones.reserve(4);
      for (const std::string& id : List(row, Milestones)) {
        MilestonePtr milestone;
        if (milestoneConfigCache.TryGetValue(id, milestone) && milestone) group.Milestones.push_back(milestone);
        else _log().Error("Failed to find day " + id + " in Day Config!");
      }
      group.IsIntroGroup = Flag(row, Is_Intro_Set);
      MilestoneGroups.push_back(std::move(group));
    }
  }
  if (const auto data = sheet(k_FlamesDataFileName)) {
    _flameConfigs.clear();
    for (const ExcelRowData& row : data->Rows)
      if (Used(row)) _flameConfigs.push_back(FlameConfig{Text(row, Prefab), Int(row, EligibleDay)});
    // GetFlamePrefabFromConfig reads this list from the back and needs it in ascending order; for
    // rows with the same day the stable sort makes the later row win.
    std::stable_sort(_flameConfigs.begin(), _flameConfigs.end(),
                     [](const FlameConfig& a, const FlameConfig& b) { return a.EligibleDay < b.EligibleDay; });
  }
  LoadGemCostConfig();
  if (buckets.empty()) _log().Error("The daily streak has no buckets: milestones get no days.");
  if (gemCostPerDay.empty()) _log().Error("The daily streak has no gem costs: a missed day costs 0 gems.");
  _isConfigInitialized = true;
}

void DailyStreakManager::LoadGemCostConfig() {
  // The experiment may name its own cost sheet. Before its record has arrived the default is used,
  // and OnVireqGameWideExperimentsLoaded loads again once a different name is known.
  const auto record = ExperimentData();
  std::string name(k_DefaultGemCostDataFileName);
  if (record && record->GemCostConfig && !record->GemCostConfig->empty()) name = *record->GemCostConfig;
  const auto data = m_services.sheet ? m_services.sheet(name) : nullptr;
  // A missing sheet leaves costs and loaded name as they were, so prices already read stay in
  // force.
  if (!data) return;
  _loadedGemCostConfig = name;
  gemCostPerDay.clear();
  for (const ExcelRowData& row : data->Rows)
    if (Used(row)) gemCostPerDay.push_back(GemCostConfig{Int(row, Day_Index), Int(row, Gem_Cost)});
}

// --- Player data

void DailyStreakManager::OnLoad(const std::optional<QVSyncObject>& saved) {
  SaveData = saved ? std::make_shared<SaveData_DailyStreak>(*saved) : std::make_shared<SaveData_DailyStreak>();
  InitExperimentData();
}

// Copies field by field, and OnSave exports this copy, so a field added to the record must be
// added here too or it will not be saved. The experiment record is cloned, which keeps later
// changes to it out of the copy.
SaveData_DailyStreak DailyStreakManager::GetSaveDataObject() {
  if (!SaveData) SaveData = std::make_shared<SaveData_DailyStreak>();
  SaveData_DailyStreak copy;
  copy.IsUnlockedDP = SaveData->IsUnlockedDP;
  copy.LastLoginTime = SaveData->LastLoginTime;
  copy.DayStates = SaveData->DayStates;
  copy.ActiveGroupId = SaveData->ActiveGroupId;
  copy.GlobalStreak = SaveData->GlobalStreak;
  copy.LastAchievedDayId = SaveData->LastAchievedDayId;
  copy.MaxAchievedStreak = SaveData->MaxAchievedStreak;
  copy.FirstSessionChecked = SaveData->FirstSessionChecked;
  copy.HasSeenUnlockMoment = SaveData->HasSeenUnlockMoment;
  copy.ProgressionStreak = SaveData->ProgressionStreak;
  copy.HasSeenModal = SaveData->HasSeenModal;
  copy.ActiveBucketId = SaveData->ActiveBucketId;
  copy.HasSeenNewMilestone = SaveData->HasSeenNewMilestone;
  copy.ActiveFlamePrefab = SaveData->ActiveFlamePrefab;
  copy.TotalProgressionStreak = SaveData->TotalProgressionStreak;
  copy.TotalDaysMissed = SaveData->TotalDaysMissed;
  if (const auto& record = SaveData->ExperimentData())
    copy.ImportDailyStreakExperimentData(std::make_shared<DailyStreakExperimentData>(*record));
  return copy;
}

QVSyncObject DailyStreakManager::OnSave() { return GetSaveDataObject().Export(); }

void DailyStreakManager::Save() {
  if (m_services.savePlayerFile) m_services.savePlayerFile();
}

// Unsubscribes first so that repeated calls leave one subscription, then handles the experiment
// record at once, as it may have been loaded before anyone was listening.
void DailyStreakManager::Subscribe() {
  UnSubscribe();
  OnVireqGameWideExperimentsLoaded();
  if (m_services.subscribe) m_services.subscribe();
}

void DailyStreakManager::UnSubscribe() {
  if (m_services.unsubscribe) m_services.unsubscribe();
}

void DailyStreakManager::InitExperimentData() {
  if (!SaveData || !m_services.gameWideRecord) return;
  if (auto record = m_services.gameWideRecord()) SaveData->ImportDailyStreakExperimentData(std::move(record));
}

// The record can arrive before or after the sheets. InitSaveData therefore gets another chance
// here and returns quietly if a condition is still missing or the work is already done.
void DailyStreakManager::OnVireqGameWideExperimentsLoaded() {
  InitExperimentData();
  InitSaveData();
  RefreshState();
  const auto record = ExperimentData();
  // Loads the costs again only when the record names a sheet other than the one in use.
  if (record && record->GemCostConfig && !record->GemCostConfig->empty() && *record->GemCostConfig != _loadedGemCostConfig)
    LoadGemCostConfig();
  if (OnDailyStreakStateChange) OnDailyStreakStateChange();
}

// --- Fitting the record

const DailyStreakManager::DailyStreakMilestoneGroup* DailyStreakManager::FindGroup(const std::string& id) const {
  for (const DailyStreakMilestoneGroup& group : MilestoneGroups)
    if (group.Id == id) return &group;
  return nullptr;
}

// Runs once per load, and only when record, active experiment and sheets are all present. It gives
// the player a group and a bucket where these are missing and then attaches the day definitions.
void DailyStreakManager::InitSaveData() {
  const auto record = ExperimentData();
  if (!SaveData || _isSaveDataInitialized || !record || !record->Active || !_isConfigInitialized) return;
  // A saved group that the sheets no longer contain is replaced just like a missing one. The
  // experiment's intro group comes first if it exists in the sheets, then the default one.
  if (!SaveData->ActiveGroupId || SaveData->ActiveGroupId->empty() || !FindGroup(*SaveData->ActiveGroupId)) {
    std::string id(k_DefaultIntroGroupId);
    if (record->IntroGroupId && !record->IntroGroupId->empty() && FindGroup(*record->IntroGroupId)) id = *record->IntroGroupId;
    if (FindGroup(id)) {
      SaveData->ActiveGroupId = id;
    } else {
      _log().Error("Failed to load initial milestone group " + id);
      SaveData->ActiveGroupId.reset();
    }
  }
  // A bucket already saved is kept even if the dragon power has grown since, so rewards don't
  // change in the middle of a milestone. OnMilestoneCompleted and OnUnlockedByDP are the places
  // that move it on.
  if (!SaveData->ActiveBucketId || SaveData->ActiveBucketId->empty()) {
    if (const auto bucket = GetQualifyingBucket()) SaveData->ActiveBucketId = bucket->Id;
  }
  PopulateDailyStreakDaysForMilestones();
  _isSaveDataInitialized = true;
}

// Adds entries for days the record doesn't know yet and leaves the existing ones alone, so a day
// added to a milestone later appears as not achieved without touching earlier progress.
void DailyStreakManager::PopulateDailyStreakDaysForMilestones() {
  if (!SaveData) return;
  const DailyStreakMilestoneGroup* group = SaveData->ActiveGroupId ? FindGroup(*SaveData->ActiveGroupId) : nullptr;
  if (!group || group->Milestones.empty()) {
    _log().Error("Failed to find active milestone in group " + SaveData->ActiveGroupId.value_or("") + "!");
    return;
  }
  for (const MilestonePtr& milestone : group->Milestones) {
    for (const std::string& dayId : milestone->DayIds)
      if (!SaveData->GetDayState(dayId)) SaveData->DayStates.emplace_back(dayId, false);
    LoadDayConfigsIntoMilestone(*milestone);
    bool allAchieved = true;
    // Tests the listed ids, not the loaded days, so a day that is missing from the day sheet still
    // has to be achieved before the milestone counts as complete.
    for (const std::string& dayId : milestone->DayIds) {
      const SaveData_DailyStreak_Day* entry = SaveData->GetDayState(dayId);
      allAchieved = allAchieved && entry && entry->IsAchieved;
    }
    if (allAchieved) milestone->IsCompleted = true;
  }
}

void DailyStreakManager::LoadDayConfigsIntoMilestone(DailyStreakMilestone& milestone) {
  milestone.Days.clear();
  const std::string bucketId = SaveData ? SaveData->ActiveBucketId.value_or("") : std::string();
  // Stores the requested bucket even when GetDaysDataset falls back to the default table.
  // OnMilestoneCompleted compares this with the active bucket to see whether the days must be
  // loaded again.
  milestone.LoadedBucketId = bucketId;
  const DayTable* table = GetDaysDataset(bucketId);
  if (!table) {
    _log().Error("Failed to load Daily Streak Days Dataset for bucket " + bucketId);
    return;
  }
  for (const std::string& dayId : milestone.DayIds) {
    std::shared_ptr<DailyStreakDay> day;
    if (table->TryGetValue(dayId, day) && day) {
      // The day object belongs to the cached table and is shared, so this back pointer names the
      // milestone that loaded the day last. Position and days left are worked out through it.
      day->Milestone = &milestone;
      milestone.Days.push_back(std::move(day));
    } else {
      _log().Error("Failed to find day " + dayId + " in Day Config!");
    }
  }
}

// --- State and time

std::int64_t DailyStreakManager::Now() const { return m_services.now ? m_services.now() : 0; }

std::int64_t DailyStreakManager::DayStartOfLastLogin() const {
  return StartOfDay(SaveData ? SaveData->LastLoginTime : 0);
}

bool DailyStreakManager::IsFeatureEnabled() const {
  const auto record = ExperimentData();
  return record && record->Active && _isConfigInitialized && _isSaveDataInitialized;
}

std::int32_t DailyStreakManager::GetDPUnlockThreshold() const {
  const auto record = ExperimentData();
  return record ? record->FeatureUnlockDP : 0;
}

std::shared_ptr<DailyStreakExperimentData> DailyStreakManager::ExperimentData() const {
  return SaveData ? SaveData->ExperimentData() : nullptr;
}

// A day can be collected once per calendar day, not once per 24 hours: after a collect at 23:00
// the next one is ready an hour later, at the start of the new day.
std::int64_t DailyStreakManager::GetSecondsRemainingToNextLogin() const {
  return std::max<std::int64_t>(0, DayStartOfLastLogin() + kSecondsPerDay - Now());
}

// The streak lasts until the end of the day after the last login. A collect on day 10 at any hour
// makes day 11 the time to collect, and the streak expires when day 12 begins.
std::int64_t DailyStreakManager::GetSecondsRemainingToExpirationTime() const {
  return std::max<std::int64_t>(0, DayStartOfLastLogin() + 2 * kSecondsPerDay - Now());
}

// Only the ready and cooldown states have a running clock; the others give 0, which
// GetExpirationTimeProgressPercent turns into full progress.
std::int64_t DailyStreakManager::GetSecondsRemainingInState() const {
  if (_state == State::ReadyToCollect) return GetSecondsRemainingToExpirationTime();
  if (_state == State::Cooldown) return GetSecondsRemainingToNextLogin();
  return 0;
}

// The share of the day already used, from 0 to 1: with a quarter of the day left it returns 0.75.
// The clamp guards against a clock that lies before the last login.
float DailyStreakManager::GetExpirationTimeProgressPercent() const {
  const float left = static_cast<float>(GetSecondsRemainingInState()) / static_cast<float>(kSecondsPerDay);
  return std::clamp(1.0f - left, 0.0f, 1.0f);
}

std::string DailyStreakManager::GetSecondsRemainingDisplayString() const {
  return Timer::GetDisplayString(static_cast<double>(GetSecondsRemainingInState()), LeadingZeros::No, 3, ZeroValues::Keep);
}

// The two states with a countdown are the ones that can change through the passing of time alone.
void DailyStreakManager::OnTimerExpired() {
  if (_state == State::Cooldown || _state == State::ReadyToCollect) RefreshState();
}

// Pretends the last collect was exactly a day ago. The start of that day plus one day is the start
// of today, so the cooldown is over and expiry is still ahead until midnight. A locked or disabled
// streak keeps its state, but its clock is set all the same.
void DailyStreakManager::ForceReadyToCollectState() {
  if (SaveData) SaveData->LastLoginTime = Now() - kSecondsPerDay;
  RefreshState();
}

// Derives the state anew from record, flags and clock, so it may be called at any time and as
// often as needed. Listeners hear of real changes only, and the first state after start isn't
// announced because nothing preceded it.
void DailyStreakManager::RefreshState() {
  const State previous = _state;
  const auto record = ExperimentData();
  State next;
  if (!record || !record->Active || !_isConfigInitialized || !_isSaveDataInitialized) {
    next = State::Disabled;
  } else if (!SaveData->IsUnlockedDP) {
    next = State::Locked;
  } else {
    // No login time yet means the streak has just been unlocked. Setting it to a day ago makes the
    // first day ready at once; left at 0, the streak would show as expired before it began.
    if (SaveData->LastLoginTime < 1) {
      SaveData->LastLoginTime = Now() - kSecondsPerDay;
      Save();
    }
    if (GetSecondsRemainingToNextLogin() > 0) next = State::Cooldown;
    else if (GetSecondsRemainingToExpirationTime() >= 1) next = State::ReadyToCollect;
    else next = State::Expired;
  }
  _state = next;
  if (previous != next) platform::EngineLog::Log(std::string("DailyStreak: the state is ") + StateName(next));
  if (previous != State::Unset && previous != next && OnDailyStreakStateChange) OnDailyStreakStateChange();
}

// --- Groups, milestones and days

const std::vector<DailyStreakManager::MilestonePtr>* DailyStreakManager::GetActiveMilestoneGroup() {
  if (!SaveData || !SaveData->ActiveGroupId || SaveData->ActiveGroupId->empty()) {
    _log().Error("No Active Milestone Group Id found!");
    return nullptr;
  }
  if (const DailyStreakMilestoneGroup* group = FindGroup(*SaveData->ActiveGroupId)) return &group->Milestones;
  _log().Error("Couldn't find " + *SaveData->ActiveGroupId + " value from Milestone Groups.");
  auto placeholder = std::make_shared<DailyStreakMilestone>();
  placeholder->Id = "none";
  m_placeholderGroup = {placeholder};
  return &m_placeholderGroup;
}

DailyStreakManager::DailyStreakMilestone* DailyStreakManager::GetActiveMilestone() {
  const auto* group = GetActiveMilestoneGroup();
  if (!group) {
    _log().Error("Group is null.");
    return nullptr;
  }
  // The active milestone is the first one not flagged as completed, in sheet order. The flag
  // decides, not the day entries, so after the last day is collected it stays active until
  // CheckComplete has run.
  for (const MilestonePtr& milestone : *group)
    if (!milestone->IsCompleted) return milestone.get();
  _log().Error("Couldn't find not completed milestone.");
  return nullptr;
}

SaveData_DailyStreak_Day* DailyStreakManager::DaySaveState(const DailyStreakDay& day) {
  return SaveData ? SaveData->GetDayState(day.Id) : nullptr;
}

std::shared_ptr<DailyStreakManager::DailyStreakDay> DailyStreakManager::GetActiveDay() {
  DailyStreakMilestone* milestone = GetActiveMilestone();
  if (milestone && milestone->Days.empty()) {
    PopulateDailyStreakDaysForMilestones();
    milestone = GetActiveMilestone();
  }
  if (milestone)
    for (const auto& day : milestone->Days) {
      const SaveData_DailyStreak_Day* entry = DaySaveState(*day);
      if (!entry || !entry->IsAchieved) return day;
    }
  _log().Error("Milestone is null.");
  return nullptr;
}

// The active day is ready only in the ReadyToCollect state; during cooldown, or when the streak
// has expired, it shows as in progress. Later days are in the future.
DailyStreakManager::DayState DailyStreakManager::GetDayState(const DailyStreakDay& day) {
  if (const SaveData_DailyStreak_Day* entry = DaySaveState(day); entry && entry->IsAchieved) return DayState::Completed;
  if (const auto active = GetActiveDay(); active && active->Id == day.Id)
    return _state == State::ReadyToCollect ? DayState::ReadyToCollect : DayState::InProgress;
  return DayState::Future;
}

// Zero-based, and also 0 for a null day or one without a milestone. ResolveExpired and the streak
// reset both read 0 as no progress in this milestone.
std::int32_t DailyStreakManager::GetDayIndexInMilestone(const DailyStreakDay* day) const {
  if (!day || !day->Milestone) return 0;
  const auto& days = day->Milestone->Days;
  for (std::size_t i = 0; i < days.size(); ++i)
    if (days[i].get() == day) return static_cast<std::int32_t>(i);
  return 0;
}

// Counts the given day itself: in a milestone of 7 days the last one has index 6 and gives 1.
std::int32_t DailyStreakManager::GetDaysLeftInMilestone(const DailyStreakDay* day) const {
  if (!day || !day->Milestone) return 0;
  return static_cast<std::int32_t>(day->Milestone->Days.size()) - GetDayIndexInMilestone(day);
}

// Completed milestones count in full, and the first unfinished one adds its achieved days and ends
// the count. With two milestones of 7 days and three days achieved in the second, the result is
// 10.
std::int32_t DailyStreakManager::GetCompletedDaysCountInGroup() {
  const auto* group = GetActiveMilestoneGroup();
  if (!group) return 0;
  std::int32_t count = 0;
  for (const MilestonePtr& milestone : *group) {
    if (milestone->IsCompleted) {
      count += static_cast<std::int32_t>(milestone->Days.size());
      continue;
    }
    for (const auto& day : milestone->Days)
      if (const SaveData_DailyStreak_Day* entry = DaySaveState(*day); entry && entry->IsAchieved) ++count;
    break;
  }
  return count;
}

// Counts the listed ids, so the total is right even before the day definitions have been attached.
std::int32_t DailyStreakManager::GetTotalDaysInGroup() {
  const auto* group = GetActiveMilestoneGroup();
  std::int32_t count = 0;
  if (group)
    for (const MilestonePtr& milestone : *group) count += static_cast<std::int32_t>(milestone->DayIds.size());
  return count;
}

std::int32_t DailyStreakManager::GetGemCostForDay() {
  if (gemCostPerDay.empty()) {
    _log().Error("No gem costs for a missed daily streak day: it costs 0.");
    return 0;
  }
  // The price goes by the day the player would go on to, not the last one collected. With rows for
  // day 1 at 10 gems, day 4 at 20 and day 8 at 30, four completed days give n = 5 and a cost of
  // 20. The loop relies on ascending rows and falls back to the first.
  const std::int32_t n = GetCompletedDaysCountInGroup() + 1;
  const GemCostConfig* chosen = &gemCostPerDay.front();
  for (const GemCostConfig& row : gemCostPerDay) {
    if (row.DayIndex > n) break;
    chosen = &row;
  }
  return chosen->GemCost;
}

// Picks the last bucket whose threshold the camp's dragon power reaches. With thresholds 0, 100
// and 250, a power of 120 gives the second. The first bucket is used even if its own threshold
// isn't met, so there is no result only when no buckets exist.
std::optional<DailyStreakManager::BucketConfig> DailyStreakManager::GetQualifyingBucket() const {
  if (buckets.empty()) {
    _log().Error("No daily streak buckets to choose from.");
    return std::nullopt;
  }
  const std::int32_t power = m_services.campDragonPower ? m_services.campDragonPower() : 0;
  const BucketConfig* chosen = &buckets.front();
  for (const BucketConfig& bucket : buckets) {
    if (bucket.DPThreshold > power) break;
    chosen = &bucket;
  }
  return *chosen;
}

const DailyStreakManager::BucketConfig* DailyStreakManager::GetBucketById(const std::string& id) const {
  for (const BucketConfig& bucket : buckets)
    if (bucket.Id == id) return &bucket;
  return nullptr;
}

// Falls back to the default bucket's table when the id is unknown or its sheet was not loaded, so
// a saved bucket that has since been removed still gives days.
const DailyStreakManager::DayTable* DailyStreakManager::GetDaysDataset(const std::string& bucketId) const {
  const BucketConfig* bucket = GetBucketById(bucketId);
  if (bucket)
    if (const DayTable* table = dayConfigCache.Find(bucket->Id)) return table;
  return dayConfigCache.Find(std::string(k_DefaultBucketId));
}

// Walks on from the current group, wraps round at the end and skips intro groups. With an intro
// group followed by two others, the last one leads past the intro back to the second. A single
// ordinary group follows itself.
std::string DailyStreakManager::GetNextGroupId() const {
  if (MilestoneGroups.empty()) return {};
  const std::size_t count = MilestoneGroups.size();
  std::size_t start = 1;
  const std::string current = SaveData ? SaveData->ActiveGroupId.value_or("") : std::string();
  for (std::size_t i = 0; i < count; ++i)
    if (MilestoneGroups[i].Id == current) start = i + 1;
  std::size_t position = start % count;
  // At most twelve groups are examined, so the loop ends even if every group is an intro group;
  // the last one looked at is returned then, after an error.
  for (int examined = 1; examined <= 12; ++examined) {
    position = (start + static_cast<std::size_t>(examined - 1)) % count;
    if (!MilestoneGroups[position].IsIntroGroup) return MilestoneGroups[position].Id;
  }
  _log().Error("Failed to find a non-intro group in Daily Streak Data");
  return MilestoneGroups[position].Id;
}

// Takes the highest flame the current streak has earned: with flames for days 0, 3 and 7, a streak
// of 5 gets the one for day 3.
std::optional<std::string> DailyStreakManager::GetFlamePrefabFromConfig() const {
  const std::int32_t streak = SaveData ? SaveData->ProgressionStreak : 0;
  for (auto it = _flameConfigs.rbegin(); it != _flameConfigs.rend(); ++it)
    if (it->EligibleDay <= streak) return it->Prefab;
  return std::nullopt;
}

// Once chosen, the flame is stored and kept, so it doesn't change from day to day;
// OnMilestoneCompleted picks the next one.
std::string DailyStreakManager::GetFlamePrefab() {
  if (!SaveData) return {};
  if (!SaveData->ActiveFlamePrefab || SaveData->ActiveFlamePrefab->empty()) {
    SaveData->ActiveFlamePrefab = GetFlamePrefabFromConfig();
    Save();
  }
  return SaveData->ActiveFlamePrefab.value_or("");
}

// After a collect on day 10 and a return on day 13, three days lie between them and two count as
// missed. The result depends on the last login time, so it must be read before
// ForceReadyToCollectState changes that time.
std::int32_t DailyStreakManager::GetDaysMissed() const {
  if (!SaveData) return 0;
  // Local calendar days between the collect day and today, less the one that may still be
  // collected: an expired streak (two or more midnights passed) misses at least one day.
  const std::int64_t days = (StartOfDay(Now()) - DayStartOfLastLogin()) / kSecondsPerDay;
  return static_cast<std::int32_t>(std::max<std::int64_t>(0, days - 1));
}

void DailyStreakManager::MarkNewMilestoneAnimationSeen() {
  if (!SaveData) return;
  SaveData->HasSeenNewMilestone = true;
  Save();
}

// --- Progress

void DailyStreakManager::CollectDayReward() {
  // Sent before anything changes, because the event describes the active day, and once this day is
  // marked as achieved the active day is the next one.
  SendFunnelEvent("claim_reward", true, true, 0);
  if (!SaveData) return;
  if (const auto day = GetActiveDay()) {
    SaveData_DailyStreak_Day* entry = DaySaveState(*day);
    // The counters rise only together with the day's own entry, so a day already achieved can't
    // count or pay out twice.
    if (entry && !entry->IsAchieved) {
      ++SaveData->GlobalStreak;
      ++SaveData->ProgressionStreak;
      ++SaveData->TotalProgressionStreak;
      SaveData->MaxAchievedStreak = std::max(SaveData->MaxAchievedStreak, SaveData->GlobalStreak);
      entry->IsAchieved = true;
      // Starts the cooldown: the RefreshState at the end sees a login today and leaves
      // ReadyToCollect.
      SaveData->LastLoginTime = Now();
      // The orb has to be dropped before the Save below, which writes the orb and the collected
      // day together.
      if (SpawnDailyReward) SpawnDailyReward(*day);
    }
  }
  // The milestone just played is still the active one here, because its flag isn't set until
  // CheckComplete finds all its days achieved.
  if (DailyStreakMilestone* milestone = GetActiveMilestone()) {
    const bool wasCompleted = milestone->IsCompleted;
    if (milestone->CheckComplete(SaveData.get()) && !wasCompleted) {
      OnMilestoneCompleted();
      if (IsActiveGroupComplete()) OnMilestoneGroupCompleted();
    }
  }
  RefreshState();
  Save();
}

// The point where rewards adapt to the player: the bucket is chosen afresh from the current dragon
// power, and the next unfinished milestone gets its days from it. If the bucket is the same, the
// days already loaded stay.
void DailyStreakManager::OnMilestoneCompleted() {
  if (const auto bucket = GetQualifyingBucket()) SaveData->ActiveBucketId = bucket->Id;
  SaveData->HasSeenNewMilestone = false;
  SaveData->ActiveFlamePrefab = GetFlamePrefabFromConfig();
  const auto* group = GetActiveMilestoneGroup();
  if (!group) return;
  for (const MilestonePtr& milestone : *group) {
    if (milestone->IsCompleted) continue;
    if (milestone->LoadedBucketId != SaveData->ActiveBucketId.value_or("")) LoadDayConfigsIntoMilestone(*milestone);
    return;
  }
}

bool DailyStreakManager::IsActiveGroupComplete() {
  const auto* group = GetActiveMilestoneGroup();
  if (!group) return false;
  for (const MilestonePtr& milestone : *group)
    if (!milestone->IsCompleted) return false;
  return true;
}

// Day entries are cleared because a group may be played again and its days must then start as not
// achieved. The same holds for the milestone flags, which would otherwise leave a repeated group
// complete from the start.
void DailyStreakManager::OnMilestoneGroupCompleted() {
  SaveData->ActiveGroupId = GetNextGroupId();
  SaveData->DayStates.clear();
  if (const DailyStreakMilestoneGroup* group = FindGroup(SaveData->ActiveGroupId.value_or("")))
    for (const MilestonePtr& milestone : group->Milestones) milestone->IsCompleted = false;
  SaveData->ProgressionStreak = 0;
  // InitSaveData does nothing while this flag is set. Dropping it lets the new group receive its
  // day entries and definitions.
  _isSaveDataInitialized = false;
  InitSaveData();
}

void DailyStreakManager::OnLoginMissedDayResetStreak() {
  if (!SaveData) return;
  // Read first: after ForceReadyToCollectState the last login lies one day back and the result
  // would be 0.
  const std::int32_t missed = GetDaysMissed();
  SaveData->GlobalStreak = 0;
  const auto day = GetActiveDay();
  // The index of the active day equals the days already taken in this milestone, which are the
  // ones the player loses. With the fifth day active, 4 are taken off and a progression of 11
  // becomes 7; finished milestones keep their days. It must be read before the reset below makes
  // the first day active again.
  const std::int32_t taken = GetDayIndexInMilestone(day.get());
  SaveData->ProgressionStreak -= taken;
  SaveData->TotalProgressionStreak -= taken;
  if (DailyStreakMilestone* milestone = GetActiveMilestone()) milestone->ResetMilestoneProgress(SaveData.get());
  SaveData->TotalDaysMissed += missed;
  ForceReadyToCollectState();
  SendFunnelEvent("reset", false, false, missed);
  Save();
}

// The paid way out keeps all progress and counters and just records the missed days. The state is
// made ready before the calendar is built, because ShowCalendarPopup reads it to decide on the
// celebration.
void DailyStreakManager::OnLoginMissedDayPayed() {
  if (!SaveData) return;
  const std::int32_t missed = GetDaysMissed();
  SaveData->TotalDaysMissed += missed;
  ForceReadyToCollectState();
  ShowCalendarPopup();
  SendFunnelEvent("continue_with_gems", true, false, missed);
  Save();
}

// Returns whether the streak is unlocked after the call, so also true if it was before. Reaching
// the threshold exactly is enough.
bool DailyStreakManager::TryCheckDPUnlock() {
  if (IsDPUnlocked()) return true;
  const std::int32_t power = m_services.campDragonPower ? m_services.campDragonPower() : 0;
  if (power < GetDPUnlockThreshold()) return false;
  OnUnlockedByDP();
  return true;
}

void DailyStreakManager::OnUnlockedByDP() {
  if (!SaveData) return;
  SaveData->IsUnlockedDP = true;
  RefreshState();
  if (OnDPUnlocked) OnDPUnlocked();
  // The bucket was chosen when the record was first fitted, perhaps at a much lower dragon power.
  // It is brought up to date here so that the first milestone already pays rewards that fit the
  // player.
  if (const auto bucket = GetQualifyingBucket()) {
    DailyStreakMilestone* milestone = GetActiveMilestone();
    if (SaveData->ActiveBucketId.value_or("") != bucket->Id && (!milestone || milestone->LoadedBucketId != bucket->Id)) {
      SaveData->ActiveBucketId = bucket->Id;
      if (milestone) LoadDayConfigsIntoMilestone(*milestone);
    }
  }
  Save();
}

void DailyStreakManager::SendFunnelEvent(const std::string& step, bool streakActive, bool claimed, std::int32_t daysMissed) {
  // The fields describe the active day, so without one no event is sent.
  const auto day = GetActiveDay();
  if (!day || !m_services.funnel) return;
  const DailyStreakMilestone* milestone = day->Milestone;
  // Days are reported counting from 1. The overall calendar day likewise adds one to the stored
  // total, because the active day isn't in that total yet.
  const std::int32_t index = GetDayIndexInMilestone(day.get());
  const bool last = milestone && !milestone->Days.empty() && milestone->Days.back() == day;
  std::map<std::string, std::string> fields{
      {"step", step},
      {"is_streak_active", streakActive ? "True" : "False"},
      {"timer", std::to_string(GetSecondsRemainingToNextLogin())},
      {"milestone_id", milestone ? milestone->Id : std::string()},
      {"reward_set_id", SaveData ? SaveData->ActiveGroupId.value_or("") : std::string()},
      {"quantity", std::to_string(day->RewardAmount)},
      {"item_id", day->RewardDefinition ? day->RewardDefinition->PrefabName : std::string()},
      {"reward_type", last ? "milestone" : "daily_reward"},
      {"days_missed", std::to_string(daysMissed)},
      {"streak_day", std::to_string(index + 1)},
      {"claimed", claimed ? "True" : "False"},
      {"max_streak", std::to_string(SaveData ? SaveData->MaxAchievedStreak : 0)},
      {"overall_days_notcollected", std::to_string(SaveData ? SaveData->TotalDaysMissed : 0)},
      {"overall_calendar_day", std::to_string((SaveData ? SaveData->TotalProgressionStreak : 0) + 1)},
  };
  m_services.funnel(fields);
}

// --- The camp

std::function<void()> DailyStreakManager::WhileAlive(void (DailyStreakManager::*operation)()) {
  const std::weak_ptr<DailyStreakManager*> alive = m_alive;
  return [alive, operation] {
    if (const auto self = alive.lock(); self && *self) ((*self)->*operation)();
  };
}

void DailyStreakManager::PlaySound(std::string_view sound) const {
  if (m_camp.playSound) m_camp.playSound(sound);
}

void DailyStreakManager::LogDebugInfoOnEnterCamp() {
  if (!GetActiveDay()) _log().Error("DailyStreakManager Failed to find Active Day! Something is wrong");
}

// Returns true if the caller may go on with a ready day. With no days taken in the current
// milestone there is nothing to lose, so the player isn't asked. Otherwise the missed-day flow
// takes over, and the caller must stop or a second calendar would be queued.
bool DailyStreakManager::ResolveExpired() {
  const auto day = GetActiveDay();
  if (GetDayIndexInMilestone(day.get()) != 0) {
    ShowMissedDayPopup();
    LogDebugInfoOnEnterCamp();
    return false;
  }
  ForceReadyToCollectState();
  return true;
}

void DailyStreakManager::OnEnterCamp() {
  const auto record = ExperimentData();
  if (!SaveData || !record || !record->Active || !_isConfigInitialized || !_isSaveDataInitialized) return;
  // Done once per player and saved at once, whether or not it unlocked anything.
  if (!SaveData->FirstSessionChecked) {
    // Players whose daily chests were unlocked by dragon power get the streak at once.
    if (m_camp.chestsUnlockedByDP && m_camp.chestsUnlockedByDP()) TryCheckDPUnlock();
    SaveData->FirstSessionChecked = true;
    Save();
  }
  if (!SaveData->IsUnlockedDP) return;
  // The state may date from before midnight or from another area, so it is worked out again before
  // deciding what to open.
  RefreshState();
  if (_state == State::Expired && !ResolveExpired()) return;
  // On entering the camp the calendar opens by itself only when there is something to collect;
  // during cooldown it takes a tap on the plinth.
  if (_state != State::ReadyToCollect) {
    LogDebugInfoOnEnterCamp();
    return;
  }
  ShowCalendarPopup();
  SendFunnelEvent("auto_open", true, false, 0);
  LogDebugInfoOnEnterCamp();
}

void DailyStreakManager::OnDailyStreakPlinthTapped() {
  RefreshState();
  // Both states report the tap as locked, but only a locked streak shows the dialog with the
  // required power, since a disabled one can't be unlocked that way.
  if (_state == State::Disabled || _state == State::Locked) {
    if (m_camp.unlockEvent) m_camp.unlockEvent("locked");
    if (_state == State::Locked && m_camp.stackDragonPowerDialog) m_camp.stackDragonPowerDialog(GetDPUnlockThreshold());
    return;
  }
  if (_state == State::Expired && !ResolveExpired()) return;
  // Also in Cooldown, for viewing.
  ShowCalendarPopup();
  SendFunnelEvent("open", true, false, 0);
}

void DailyStreakManager::ShowCalendarPopup() {
  DailyStreakCampServices::Calendar calendar;
  // The intro is shown once. The flag is saved before the dialog is queued, so it isn't shown
  // again even if the game ends while the calendar is waiting.
  if (SaveData && !SaveData->HasSeenModal) {
    SaveData->HasSeenModal = true;
    if (m_camp.tutorialStep) m_camp.tutorialStep();
    Save();
    calendar.showIntro = true;
  }
  const auto day = GetActiveDay();
  // The celebration belongs to the last day of a milestone: there GetDaysLeftInMilestone gives 1,
  // and 1 - 1 is below 1. The day before gives 2, and 2 - 1 is not.
  calendar.showCelebration = _state == State::ReadyToCollect && day && GetDaysLeftInMilestone(day.get()) - 1 < 1;
  calendar.onClosed = WhileAlive(&DailyStreakManager::OnModalClosed);
  if (m_camp.queueCalendar) m_camp.queueCalendar(std::move(calendar));
}

// Closing the calendar is what collects the reward. The state is read now and not when the dialog
// was queued, so a calendar opened for viewing during cooldown just closes.
void DailyStreakManager::OnModalClosed() {
  if (_state == State::ReadyToCollect) {
    PlaySound("SFX_ShortCelebration_1");
    CollectDayReward();
    return;
  }
  PlaySound("SFX_UI_DialogClosed");
  SendFunnelEvent("close", true, false, 0);
}

void DailyStreakManager::ShowMissedDayPopup() {
  // The price is fixed now and carried into the answer, so the charge matches the streak as it
  // stood when the question was asked.
  const std::int32_t cost = GetGemCostForDay();
  // A player who can't make purchases has no way to keep the streak, so the question is skipped
  // and the streak is reset at once.
  if (!m_camp.canMakePurchase || !m_camp.canMakePurchase()) {
    OnLoginMissedDayResetStreak();
    ShowCalendarPopup();
    return;
  }
  if (!m_camp.queueLostDialog) return;
  const std::weak_ptr<DailyStreakManager*> alive = m_alive;
  auto loseIt = [alive] {
    const auto self = alive.lock();
    if (!self || !*self) return;
    (*self)->OnLoginMissedDayResetStreak();
    (*self)->ShowCalendarPopup();
    (*self)->PlaySound("SFX_Bundle_PageFlipSound");
  };
  // The gems and the kept streak reach the player file in the one save OnLoginMissedDayPayed makes.
  auto keepIt = [alive, cost] {
    const auto self = alive.lock();
    if (!self || !*self) return;
    DailyStreakManager& manager = **self;
    const DailyStreakCampServices& camp = manager.m_camp;
    // A missing callback counts as not affordable. The charge must report success before the
    // streak is restored, so a failed payment never keeps the streak for free.
    const bool affordable = camp.canAffordGems && camp.canAffordGems(cost);
    if (!affordable || !camp.chargeGems || !camp.chargeGems(cost)) {
      // Nothing is charged and the streak stays expired: the question comes back later.
      if (camp.notEnoughGems) camp.notEnoughGems();
      return;
    }
    manager.PlaySound("SFX_BuyBoost");
    manager.OnLoginMissedDayPayed();
  };
  m_camp.queueLostDialog(std::move(loseIt), std::move(keepIt));
}

// Plays the unlock celebration at most once, at home, when the power first reaches the threshold.
// Players whose daily chests were already unlocked by dragon power are left out, as OnEnterCamp
// unlocks the streak for them without it.
void DailyStreakManager::OnDragonPowerChanged() {
  const auto record = ExperimentData();
  if (!SaveData || !record || !record->Active || !_isConfigInitialized || !_isSaveDataInitialized) return;
  if (!m_camp.inHomeCamp || !m_camp.inHomeCamp()) return;
  if (SaveData->HasSeenUnlockMoment || SaveData->IsUnlockedDP) return;
  const std::int32_t power = m_services.campDragonPower ? m_services.campDragonPower() : 0;
  if (power < record->FeatureUnlockDP) return;
  if (m_camp.chestsUnlockedByDP && m_camp.chestsUnlockedByDP()) return;
  if (m_camp.celebrateUnlock) m_camp.celebrateUnlock();
  // Not saved, and still locked: the next plinth tap unlocks it with its first day ready.
  SaveData->HasSeenUnlockMoment = true;
  ForceReadyToCollectState();
  if (m_camp.unlockEvent) m_camp.unlockEvent("unlock");
}

}  // namespace ashvale
