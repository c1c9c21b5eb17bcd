/*
 * Owns the player's season record: the active quest, the completed and claimed lists and the gold
 * pass. A loaded config leads to MigrateProgress, which keeps, creates or replaces the record; the
 * season's start then picks the next quest. Counted actions pass the filters of HandleGoalAction
 * into UpdateQuestProgress, which completes the quest and starts the following one, or polls until
 * it unlocks. Quests run in id order, one at a time. Questions about the season go out through the
 * RoyalPassEvents hooks, so the manager's Setup must have filled them. Counted progress only marks
 * the record dirty, while claims, purchases and season changes save directly.
 */
#include "features/royal_pass/RoyalPassProgressManager.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassEvents.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "save/records/SaveData_RoyalPass.h"

namespace ashvale {
namespace {

// Target stored while no quest is active; with progress 0 it can never look complete.
constexpr std::int32_t kWaitingTarget = 9999;
constexpr double kQuestUnlockCheckSeconds = 5.0;
// Quests of this type ignore the category in HandleGoalAction.
constexpr std::int32_t kHealLandCell = 6;
// None asks for no object at all, while Any asks for an object of whatever category.
constexpr std::int32_t kCategoryNone = 0;
constexpr std::int32_t kCategoryAny = 1;

struct ProgressState {
  // Null means there is no progress; Present also asks for a season id that is not empty.
  std::shared_ptr<SaveData_RoyalPassProgress> record;
  // The "RoyalPass" file did not read: it is left as it is and nothing is saved over it.
  bool unreadable = false;
  // Raised by HandleGoalAction alone; each save, load or clear lowers it.
  bool dirty = false;
  // Handle of the pending unlock check, empty while none is waiting.
  std::optional<int> unlockWatch;
  // Bumped by every stop, so a wait that was already due does nothing.
  int watchGeneration = 0;
};

// The season's state of this part, per season (RoyalPassEvents).
ProgressState& S() { return RoyalPassEvents::Get().Locals().Get<ProgressState>(); }

RoyalPassServices& Services() { return RoyalPassEvents::Get().services; }
RoyalPassEvents& Events() { return RoyalPassEvents::Get(); }

bool Present() { return S().record && S().record->m_seasonId && !S().record->m_seasonId->empty(); }

std::int64_t Now() { return Services().utcNow ? Services().utcNow() : 0; }

void CrashKey(const std::string& key, const std::string& value) {
  if (Services().recordCrashKey) Services().recordCrashKey(key, value);
}

void Analytics(const std::string& event, const std::map<std::string, std::string>& fields) {
  if (Services().analytics) Services().analytics(event, fields);
}

std::shared_ptr<SaveData_RoyalPassProgress> FreshRecord(const std::string& seasonId) {
  auto record = std::make_shared<SaveData_RoyalPassProgress>();
  record->m_seasonId = seasonId;
  return record;
}

const char* Track(bool isGold) { return isGold ? "gold" : "free"; }

bool Contains(const std::vector<std::int32_t>& list, std::int32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

Logger& RoyalPassProgressManager::_log() {
  static Logger& logger = Logger::Factory::Create<RoyalPassProgressManager>();
  return logger;
}

const char* RoyalPassProgressManager::MigrationResultName(MigrationResult result) {
  switch (result) {
    case MigrationResult::NONE: return "NONE";
    case MigrationResult::NEW_SEASON: return "NEW_SEASON";
    case MigrationResult::FIRST_TIME_SEASON: return "FIRST_TIME_SEASON";
    case MigrationResult::CONTINUE_SEASON: return "CONTINUE_SEASON";
    case MigrationResult::END_SEASON: return "END_SEASON";
    case MigrationResult::NO_SEASON: return "NO_SEASON";
    case MigrationResult::ERROR: return "ERROR";
  }
  return "NONE";
}

void RoyalPassProgressManager::Setup() {
  RoyalPassEvents& events = Events();
  events.OnSeasonStarted.Add([](const std::string& id) { HandleSeasonStarted(id); });
  events.OnSeasonEnded.Add([](const std::string& id) { HandleSeasonEnded(id); });
  events.progressOnConfigLoaded = [] { OnConfigLoaded(); };
}

void RoyalPassProgressManager::LoadProgress() {
  if (S().record)
    _log().Warn("[Season] Tried to load progress, but it is already loaded. This should only happen in ReloadFromSave");
  RoyalPassServices::ProgressLoad load = Services().loadProgress ? Services().loadProgress() : RoyalPassServices::ProgressLoad{};
  S().record = std::move(load.record);
  S().unreadable = load.unreadable;
  S().dirty = false;
  // With no record and the flag set, MigrateProgress returns ERROR and both save methods refuse,
  // so no fresh record can replace the file.
  if (S().unreadable) {
    S().record.reset();
    _log().Error("[Season] The \"RoyalPass\" file does not read; the season stays off and the file is kept as it is");
  }
  if (S().record)
    platform::EngineLog::Log("Royal pass: progress read, season " + S().record->m_seasonId.value_or(std::string()) + ", quest " +
                             std::to_string(S().record->m_activeQuestId) + " " + std::to_string(S().record->m_activeQuestProgress) +
                             "/" + std::to_string(S().record->m_activeQuestTarget) +
                             (S().record->m_hasGoldPass ? ", gold pass" : ""));
  CrashKey("rp_save_id", S().record && S().record->m_seasonId ? *S().record->m_seasonId : std::string());
}

// With a config loaded this leaves an empty record for its season, otherwise none. It also lifts
// the unreadable mark, so saving becomes possible again. Nothing is written here.
void RoyalPassProgressManager::ClearProgress() {
  const std::optional<std::string> seasonId = RoyalPassConfigManager::IsConfigLoaded() ? RoyalPassConfigManager::GetSeasonId() : std::nullopt;
  S().record = seasonId ? FreshRecord(*seasonId) : nullptr;
  S().unreadable = false;
  S().dirty = false;
  CrashKey("rp_save_id", S().record && S().record->m_seasonId ? *S().record->m_seasonId : std::string());
}

void RoyalPassProgressManager::SaveProgress() {
  // Cleared even when nothing can be written, so the frame save does not try again at each
  // interval.
  S().dirty = false;
  if (!S().record || S().unreadable) return;
  if (Services().saveProgress) Services().saveProgress(*S().record);
}

// For changes that belong with other saved data, such as the wallet; without that service the
// record is saved on its own.
void RoyalPassProgressManager::SaveProgressWithEssentials() {
  S().dirty = false;
  if (!S().record || S().unreadable) return;
  if (Services().saveProgressWithEssentials) Services().saveProgressWithEssentials(*S().record);
  else if (Services().saveProgress) Services().saveProgress(*S().record);
}

void RoyalPassProgressManager::SaveIfDirty() {
  if (S().dirty) SaveProgress();
}

bool RoyalPassProgressManager::IsDirty() { return S().dirty; }
const SaveData_RoyalPassProgress* RoyalPassProgressManager::Record() { return S().record.get(); }

bool RoyalPassProgressManager::HasAnyProgress() { return Present(); }
bool RoyalPassProgressManager::HasGoldPass() { return S().record && S().record->m_hasGoldPass; }
std::int32_t RoyalPassProgressManager::GetActiveQuestId() { return S().record ? S().record->m_activeQuestId : 0; }
std::int32_t RoyalPassProgressManager::GetActiveQuestProgress() { return S().record ? S().record->m_activeQuestProgress : 0; }
std::int32_t RoyalPassProgressManager::GetActiveQuestTarget() { return S().record ? S().record->m_activeQuestTarget : 0; }

float RoyalPassProgressManager::GetActiveQuestProgressPercentage() {
  // While waiting for a quest the target is 9999 and the progress 0, which gives 0. Otherwise 3 of
  // 12 gives 0.25; the value is not capped here, CalculateDiscount does that.
  if (!Present() || S().record->m_activeQuestTarget <= 0) return 0.0f;
  return static_cast<float>(S().record->m_activeQuestProgress) / static_cast<float>(S().record->m_activeQuestTarget);
}

std::vector<std::int32_t> RoyalPassProgressManager::GetCompletedQuestIds() {
  return Present() ? S().record->m_completedQuests : std::vector<std::int32_t>{};
}

// The reference points into the record: a claim that adds to the list can invalidate iterators,
// and a new record ends its life. Copy the list before claiming in a loop.
const std::vector<std::int32_t>& RoyalPassProgressManager::GetClaimedRewardQuestIds(bool isGold) {
  static const std::vector<std::int32_t> none;
  if (!Present()) return none;
  return isGold ? S().record->m_claimedGoldRewards : S().record->m_claimedFreeRewards;
}

bool RoyalPassProgressManager::IsQuestCompleted(std::int32_t questId) {
  return Present() && Contains(S().record->m_completedQuests, questId);
}

bool RoyalPassProgressManager::IsRewardClaimed(std::int32_t questId, bool isGold) {
  return Contains(GetClaimedRewardQuestIds(isGold), questId);
}

bool RoyalPassProgressManager::DidCompleteAllQuests() { return S().record && S().record->m_didCompleteAllQuests; }

// Ids are appended as quests complete, so the last entry is the newest. With none the result is 0,
// and callers that add 1 get quest 1.
std::int32_t RoyalPassProgressManager::GetLastCompletedQuestId() {
  return S().record && !S().record->m_completedQuests.empty() ? S().record->m_completedQuests.back() : 0;
}

std::optional<std::string> RoyalPassProgressManager::GetSavedSeasonId() {
  return S().record ? S().record->m_seasonId : std::nullopt;
}

std::int64_t RoyalPassProgressManager::GetSavedSeasonEndDate() {
  if (!S().record) {
    _log().Error("[Season] Tried to get GetSavedSeasonEndDate but we have no progress");
    // The largest date makes a test for a passed end false, so a missing record never reads as an
    // ended season.
    return std::numeric_limits<std::int64_t>::max();
  }
  return S().record->m_seasonEnd;
}

std::int64_t RoyalPassProgressManager::GetNextQuestUnlockDate() {
  if (!Present()) return std::numeric_limits<std::int64_t>::max();
  const std::int32_t active = S().record->m_activeQuestId;
  // With quest 4 active the answer is about quest 5. While waiting after quest 4 the active id is
  // -1, so the last completed id is used and the answer is again quest 5.
  const std::int32_t n = active > 0 ? active : GetLastCompletedQuestId();
  const SeasonQuestData* next = RoyalPassConfigManager::FindQuest(n + 1);
  return next ? next->GetUnlockDate(HasGoldPass()) : std::numeric_limits<std::int64_t>::max();
}

// A doubtful server time blocks only the first step of a quest: at progress 0 it is refused, at 1
// or more counting goes on.
bool RoyalPassProgressManager::IsOfflineProgressAllowed(std::int32_t) {
  const bool dirty = Services().serverTimeDirty && Services().serverTimeDirty();
  return !(GetActiveQuestProgress() < 1 && dirty);
}

void RoyalPassProgressManager::OnConfigLoaded() {
  const MigrationResult result = MigrateProgress();
  CrashKey("rp_migrate", MigrationResultName(result));
}

// Fits the record to the loaded config: none yet gives a fresh one, another season's is replaced,
// and the same season's is kept with its target checked. The result goes to the crash key.
RoyalPassProgressManager::MigrationResult RoyalPassProgressManager::MigrateProgress() {
  if (S().unreadable) return MigrationResult::ERROR;
  if (!RoyalPassConfigManager::IsConfigLoaded()) {
    // The saved flag lets the season's end be reported once; later calls fall through to
    // NO_SEASON.
    if (Present() && Now() > GetSavedSeasonEndDate() && TrySendSeasonOverAnalytics(true)) return MigrationResult::END_SEASON;
    return MigrationResult::NO_SEASON;
  }
  const std::string seasonId = RoyalPassConfigManager::GetSeasonId().value_or(std::string());
  if (seasonId.empty()) {
    if (Services().recordException)
      Services().recordException("RoyalPassException", "Attempt to reload progress for a season with null id");
    return MigrationResult::ERROR;
  }
  MigrationResult result = MigrationResult::CONTINUE_SEASON;
  if (!S().record) {
    S().record = FreshRecord(seasonId);
    result = MigrationResult::FIRST_TIME_SEASON;
  } else if (S().record->m_seasonId.value_or(std::string()) != seasonId) {
    const std::string previous = S().record->m_seasonId.value_or(std::string());
    // Must come before the record is replaced, since the event is built from the old one. The sent
    // flag is not stored because that record is dropped next.
    TrySendSeasonOverAnalytics(false);
    S().record = FreshRecord(seasonId);
    if (Events().doMoveToSeason) Events().doMoveToSeason(previous, seasonId);
    result = MigrationResult::NEW_SEASON;
  } else {
    SaveData_RoyalPassProgress& r = *S().record;
    const SeasonQuestData* active = RoyalPassConfigManager::FindQuest(r.m_activeQuestId);
    // The config's target wins over the saved one. After the last quest there is no active quest
    // to correct.
    if (!r.m_didCompleteAllQuests && active && r.m_activeQuestTarget != active->Target) {
      _log().Error("[Season] Saved quest target does not match current config! questId={0}, oldTarget={1}, newTarget={2}",
                   r.m_activeQuestId, r.m_activeQuestTarget, active->Target);
      if (Services().recordException)
        Services().recordException("SeasonConfigChanged", "Season config data does not match this player's saved data.");
      r.m_activeQuestTarget = active->Target;
      // A step of 0 repeats the completion test: a saved 7 of 10 whose target is now 5 completes
      // at once, while a target of 20 leaves it at 7 of 20.
      UpdateQuestProgress(r.m_activeQuestId, 0);
    }
  }
  // Stored in the save so that the end can still be recognised when no config is loaded.
  S().record->m_seasonEnd = RoyalPassConfigManager::GetSeasonEnd();
  SaveProgress();
  return result;
}

// Puts the record into the waiting state and needs a record to exist. The id is -1, not 0, because
// TryAssignQuest takes 0 as never assigned.
void RoyalPassProgressManager::ResetActive() {
  S().record->m_activeQuestId = -1;
  S().record->m_activeQuestProgress = 0;
  S().record->m_activeQuestTarget = kWaitingTarget;
}

// Reports just the two ends of a quest: anything below 1 is sent as 0.
void RoyalPassProgressManager::SendQuestProgress(std::int32_t questId, float progress) {
  Analytics("season_quest_progress", {{"season", RoyalPassConfigManager::GetSeasonId().value_or(std::string())},
                                      {"quest", std::to_string(questId)},
                                      {"progress", progress >= 1.0f ? "1" : "0"}});
}

// Makes the quest active if it is unlocked, otherwise parks the record and polls for it. Nothing
// is saved here; that is left to the callers.
void RoyalPassProgressManager::StartQuest(std::int32_t questId) {
  const SeasonQuestData* quest = RoyalPassConfigManager::FindQuest(questId);
  if (!quest) {
    _log().Warn("[Season] No quest found with id {0}. Possible end of season?", questId);
    return;
  }
  if (!S().record) return;
  // Starting the active quest again would wipe its progress, so callers may ask for the next quest
  // without checking first.
  if (S().record->m_activeQuestId == questId || IsQuestCompleted(questId)) return;
  const std::int32_t power = Services().campDragonPower ? Services().campDragonPower() : 0;
  // An unlocked feature stays open even if the camp's power is below the threshold.
  if (!RoyalPassEvents::Ask(Events().isFeatureUnlocked) && power < RoyalPassConfigManager::GetDragonPowerThreshold()) return;
  // A check still waiting from earlier could otherwise fire later and start a quest a second time.
  StopQuestUnlockCheck();
  if (Events().isQuestUnlocked && Events().isQuestUnlocked(questId)) {
    S().record->m_activeQuestId = quest->Id;
    S().record->m_activeQuestProgress = 0;
    S().record->m_activeQuestTarget = quest->Target;
    platform::EngineLog::Log("Royal pass: quest " + std::to_string(quest->Id) + " started, target " + std::to_string(quest->Target));
    SendQuestProgress(quest->Id, 0.0f);
    Events().OnQuestStarted.Notify(quest->Id);
    return;
  }
  ResetActive();
  ScheduleQuestUnlockCheck();
}

bool RoyalPassProgressManager::IsQuestUnlockCheckRunning() { return S().unlockWatch.has_value(); }

// Also raises the generation, so a callback that can no longer be cancelled finds a different
// number and returns.
void RoyalPassProgressManager::StopQuestUnlockCheck() {
  ++S().watchGeneration;
  if (S().unlockWatch && Services().cancel) Services().cancel(*S().unlockWatch);
  S().unlockWatch.reset();
}

void RoyalPassProgressManager::ScheduleQuestUnlockCheck() {
  StopQuestUnlockCheck();
  // Waits for the quest after the last completed one: with 1 to 3 done it waits for 4.
  QuestUnlockTick(GetLastCompletedQuestId() + 1);
}

// Checks once after five seconds and arms itself again with the same generation, until the quest
// unlocks, the season is not running or a stop comes.
void RoyalPassProgressManager::QuestUnlockTick(std::int32_t questId) {
  if (!Services().after) return;
  const int generation = S().watchGeneration;
  S().unlockWatch = Services().after(kQuestUnlockCheckSeconds, [questId, generation] {
    if (generation != S().watchGeneration) return;
    S().unlockWatch.reset();
    if (!RoyalPassEvents::Ask(Events().isSeasonStarted) || RoyalPassEvents::Ask(Events().isSeasonEnded)) return;
    if (Events().isQuestUnlocked && Events().isQuestUnlocked(questId)) {
      StartQuest(questId);
      // StartQuest changes the record without saving it.
      SaveProgress();
      return;
    }
    QuestUnlockTick(questId);
  });
}

void RoyalPassProgressManager::TryAssignQuest() {
  if (!RoyalPassEvents::Ask(Events().isSeasonStarted) || RoyalPassEvents::Ask(Events().isSeasonEnded)) return;
  // Only 0 counts as unassigned; an active quest and the waiting id -1 are both left alone.
  if (GetActiveQuestId() != 0) return;
  ScheduleQuestUnlockCheck();
}

// Counts an action toward the active quest if every gate passes: goals allowed, feature and season
// open, quest unlocked, clock acceptable, and type and category matching. A failed gate drops the
// action without a trace.
void RoyalPassProgressManager::HandleGoalAction(const SeasonCountedAction& action) {
  if (Services().goalProgressAllowed && !Services().goalProgressAllowed()) return;
  if (!Present()) return;
  if (!RoyalPassEvents::Ask(Events().isFeatureAvailable) || !RoyalPassEvents::Ask(Events().isFeatureUnlocked)) return;
  if (!RoyalPassEvents::Ask(Events().isSeasonStarted) || RoyalPassEvents::Ask(Events().isSeasonEnded)) return;
  if (S().record->m_didCompleteAllQuests) return;
  const std::int32_t questId = S().record->m_activeQuestId;
  const SeasonQuestData* quest = RoyalPassConfigManager::FindQuest(questId);
  if (!quest) return;
  if (!(Events().isQuestUnlocked && Events().isQuestUnlocked(questId))) return;
  if (!IsOfflineProgressAllowed(questId)) return;
  // Quest type 0 accepts actions of any type.
  if (quest->Type != 0 && quest->Type != action.type) return;
  if (quest->Type != kHealLandCell && quest->Category != kCategoryNone) {
    // A category can only be matched against an object, so an action without one does not count.
    if (!action.hasObject) return;
    if (quest->Category != kCategoryAny && !(action.hasCategory && action.hasCategory(quest->Category))) return;
  }
  UpdateQuestProgress(questId, action.count);
  // Set after the update, so a save made by a listener meanwhile cannot leave the record looking
  // written. It also covers a quest completed by this action.
  S().dirty = true;
}

// Adds to the active quest and moves on when the target is reached. From 9 of 10, a step of 3
// gives 12 and completes it; the extra 2 are not carried over, as the next quest starts at 0.
void RoyalPassProgressManager::UpdateQuestProgress(std::int32_t questId, std::int32_t delta) {
  if (!S().record || questId != S().record->m_activeQuestId) {
    _log().Warn("[Season] Tried to update an inactive quest={0}, active={1}", questId, GetActiveQuestId());
    return;
  }
  SaveData_RoyalPassProgress& r = *S().record;
  r.m_activeQuestProgress += delta;
  platform::EngineLog::Log("Royal pass: quest " + std::to_string(questId) + " " + std::to_string(r.m_activeQuestProgress) + "/" +
                           std::to_string(r.m_activeQuestTarget));
  // Listeners get the final count before completion resets the active fields.
  Events().OnQuestUpdated.Notify(questId, r.m_activeQuestProgress, r.m_activeQuestTarget);
  if (r.m_activeQuestProgress >= r.m_activeQuestTarget) {
    CompleteQuest(questId);
    // After the last quest there is none to start.
    if (!DidCompleteAllQuests()) StartQuest(questId + 1);
  }
}

void RoyalPassProgressManager::CompleteQuest(std::int32_t questId) {
  if (questId <= 0 || !S().record || questId != S().record->m_activeQuestId) {
    _log().Warn("[Season] Completed an inactive quest: {0}", questId);
    return;
  }
  // Cleared before the duplicate check, so an already completed quest does not stay active, and
  // listeners of the completion see no active quest.
  ResetActive();
  SaveData_RoyalPassProgress& r = *S().record;
  if (Contains(r.m_completedQuests, questId)) {
    _log().Warn("[Season] Completed a quest that was already completed: {0}", questId);
    return;
  }
  r.m_completedQuests.push_back(questId);
  // Set before the completion is announced; from then on HandleGoalAction ignores further actions.
  if (RoyalPassConfigManager::LastQuestId() == questId) {
    r.m_didCompleteAllQuests = true;
    if (Services().onCompleteSeason) Services().onCompleteSeason();
  }
  SendQuestProgress(questId, 1.0f);
  Events().OnQuestCompleted.Notify(questId);
}

void RoyalPassProgressManager::FastFinishQuest(std::int32_t questId) {
  if (questId <= 0) {
    _log().Warn("[Season] Tried to fash finish an invalid quest: {0}", questId);
    return;
  }
  CompleteQuest(questId);
  StartQuest(questId + 1);
  // The gems were charged just before: the completion goes into the same save set as the wallet.
  SaveProgressWithEssentials();
}

// The pass can change unlock dates, so a waiting quest may start right away. If quest 4 is already
// active after 1 to 3, StartQuest(4) returns early and its progress stays.
void RoyalPassProgressManager::UpgradeToGold() {
  if (!S().record) {
    _log().Error("[Season] Tried to upgrade to gold pass without any progress");
    return;
  }
  S().record->m_hasGoldPass = true;
  StartQuest(GetLastCompletedQuestId() + 1);
  SaveProgress();
}

// Sends the season's summary if the feature was unlocked and it was not marked as sent before.
// With saveResult the mark is stored, so a later call returns false.
bool RoyalPassProgressManager::TrySendSeasonOverAnalytics(bool saveResult) {
  if (!RoyalPassEvents::Ask(Events().isFeatureUnlocked) || !Present() || S().record->m_didSendSeasonOverAnalytics) return false;
  const SaveData_RoyalPassProgress& r = *S().record;
  std::map<std::string, std::string> fields = {{"season", r.m_seasonId.value_or(std::string())},
                                               {"gold_pass", r.m_hasGoldPass ? "true" : "false"}};
  // While waiting for a quest the id is -1, so no quest or progress field is sent.
  if (r.m_activeQuestId >= 1) {
    fields["quest"] = std::to_string(r.m_activeQuestId);
    const float fraction = r.m_activeQuestTarget < 1 ? 0.0f : static_cast<float>(r.m_activeQuestProgress) / static_cast<float>(r.m_activeQuestTarget);
    fields["progress"] = std::to_string(fraction);
  }
  if (GetLastCompletedQuestId() > 0) fields["last_completed_quest"] = std::to_string(GetLastCompletedQuestId());
  Analytics("season_end", fields);
  if (saveResult) {
    S().record->m_didSendSeasonOverAnalytics = true;
    SaveProgress();
  }
  return true;
}

// Checks the claim, hands out the reward, then records it. A grant that fails returns before
// anything is recorded, so the reward can be claimed again later.
bool RoyalPassProgressManager::ClaimReward(std::int32_t questId, bool isGold) {
  const SeasonQuestData* quest = RoyalPassConfigManager::FindQuest(questId);
  if (!quest) {
    _log().Error("[Season] Tried to claim {0} reward for unknown quest: {1}", Track(isGold), questId);
    return false;
  }
  if (!Present()) {
    _log().Error("[Season] Tried to claim {0} reward but we have no progress: {1}", Track(isGold), questId);
    return false;
  }
  if (!IsQuestCompleted(questId)) {
    _log().Error("[Season] Tried to claim {0} reward for uncompleted quest: {1}", Track(isGold), questId);
    return false;
  }
  if (IsRewardClaimed(questId, isGold)) {
    _log().Error("[Season] Tried to claim {0} reward that was already claimed: {1}", Track(isGold), questId);
    return false;
  }
  if (isGold && !HasGoldPass()) {
    _log().Error("[Season] Tried to claim gold reward without a gold pass: {0}", questId);
    return false;
  }
  const SeasonQuestRewardData reward =
      isGold ? RoyalPassConfigManager::GetRoyalReward(*quest) : RoyalPassConfigManager::GetFreeReward(*quest);
  const std::string seasonId = S().record->m_seasonId.value_or(std::string());
  RoyalPassServices& services = Services();
  switch (reward.Type) {
    case SeasonQuestRewardType::CampObject:
      if (!services.grantCampObjects || !services.grantCampObjects(reward.Id, reward.Amount, seasonId)) {
        _log().Error("[Season] The camp objects of the {0} reward of quest {1} could not be made: {2}", Track(isGold), questId, reward.Id);
        return false;
      }
      break;
    case SeasonQuestRewardType::Coin:
    case SeasonQuestRewardType::Stone: {
      // The Coin reward is paid in Emblems.
      const CurrencyID currency = reward.Type == SeasonQuestRewardType::Coin ? CurrencyID::Emblems : CurrencyID::Stone;
      if (!services.canStore || !services.canStore(currency, reward.Amount)) return false;
      const std::int64_t remainder = services.credit ? services.credit(currency, reward.Amount) : 0;
      // What credit reports as left over is passed on: if it returns 40 of 100, those 40 go to
      // dropRemainder.
      if (remainder >= 1 && services.dropRemainder) services.dropRemainder(currency, remainder);
      break;
    }
    case SeasonQuestRewardType::Gem:
      if (services.credit) services.credit(CurrencyID::Premium, reward.Amount);
      break;
    // Nothing is handed out, because the recorded claim is the boost: GetBoostMultiplier sums the
    // claimed quests.
    case SeasonQuestRewardType::SpeedBoost:
    case SeasonQuestRewardType::EnergyBoost:
    case SeasonQuestRewardType::StorageBoost:
      break;
    case SeasonQuestRewardType::Arcadia:
      if (!services.sendToArcadiaMap || !services.sendToArcadiaMap(reward.Id, reward.Amount, seasonId)) {
        _log().Error("[Season] The {0} reward of quest {1} could not be sent to Arcadia: {2}", Track(isGold), questId, reward.Id);
        return false;
      }
      break;
    case SeasonQuestRewardType::Portrait:
      return false;
    default:
      _log().Error("[Season] Tried to claim {0} reward for unknown reward type '{1}': {2}", Track(isGold),
                   static_cast<std::int32_t>(reward.Type), questId);
      return false;
  }
  Analytics("season_rewards", {{"season", seasonId},
                               {"gold_pass", HasGoldPass() ? "true" : "false"},
                               {"quest", std::to_string(questId)},
                               {"reward", reward.Id},
                               {"reward_type", Track(isGold)},
                               {"amount", std::to_string(reward.Amount)}});
  (isGold ? S().record->m_claimedGoldRewards : S().record->m_claimedFreeRewards).push_back(questId);
  // The claim is on the list by now, so a boost summed after its cache is dropped includes it.
  Events().OnRewardClaimed.Notify(reward.Id, reward.Type, questId, isGold);
  // Grant and claim are saved together; a grant kept without its claim could be taken twice.
  SaveProgressWithEssentials();
  return true;
}

void RoyalPassProgressManager::HandleSeasonStarted(const std::string&) {
  if (RoyalPassEvents::Ask(Events().isSeasonEnded)) return;
  // The record can be missing here, for example when progress was cleared after the config was
  // handled.
  if (!Present()) {
    const MigrationResult result = MigrateProgress();
    CrashKey("rp_migrate2", MigrationResultName(result));
  }
  // Resumes after the last completed quest; if that quest is already active, StartQuest returns
  // and its progress is kept.
  StartQuest(GetLastCompletedQuestId() + 1);
  SaveProgress();
}

void RoyalPassProgressManager::HandleSeasonEnded(const std::string& seasonId) {
  // An end that names another season than the saved one is ignored. Ending the same season twice
  // sends the summary once.
  if (S().record && S().record->m_seasonId == seasonId) TrySendSeasonOverAnalytics(true);
}

void RoyalPassProgressManager::HandleDragonPowerChanged() { TryAssignQuest(); }

}  // namespace ashvale
