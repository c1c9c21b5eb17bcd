// The event manager's saved state: one record per met event in the player file, the beacon record,
// the one-time event-type flag migration and the final-reward preference.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/IABTestService.h"
#include "app/IBXIDService.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "features/liveevents/EventDataHandlers.h"
#include "features/liveevents/QVEventBeaconRewards.h"
#include "features/liveevents/QVEventManager.h"
#include "game/LevelData.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/Engine.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// An empty list still gives a pair, no id with amount 0, so that each tier keeps its place in the
// reward lists that SaveRewards builds by index.
std::pair<std::optional<std::string>, std::int32_t> FirstReward(
    const std::vector<std::pair<std::string, std::int32_t>>& rewards) {
  if (rewards.empty()) return {std::nullopt, 0};
  return rewards.front();
}

std::int64_t UnixSeconds(UtcDateTime date) { return DateTimeExtensions::ToEpochSeconds(date); }

// Null when no persistency service is registered; the callers then report the popup as not shown
// and store nothing.
IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// One key per event: for the id "abc" the constant is followed by "_abc", so a popup shown in one
// event does not suppress that of another.
std::string RewardShownKey(const std::string& eventId) {
  return std::string(QVEventManager::FINAL_REWARD_SHOWN) + "_" + eventId;
}

}  // namespace

// Rebuilds the manager's records from the player file. The order matters: the event-type migration
// goes over the complete list first, and only then does the filter decide which records stay.
void QVEventManager::OnLoad(const SaveData_PlayerData& playerData) {
  std::vector<SaveData_Event> events;
  events.reserve(playerData.eventsData.size());
  for (const QVSyncObject& saved : playerData.eventsData) events.emplace_back(saved);
  SaveData_FeatureFlags* flags = playerData.FeaturesUnlocked.get();
  // The migration flag makes this a one-time step. Only event types with a started event are
  // marked; a record that was merely created leaves its type's flag as it is.
  if (playerData.MigrationFlags && !playerData.MigrationFlags->HasFlag(MigrationFlagConstants::MIGRATION_FLAG_EVENT_TYPES)) {
    if (flags)
      for (const SaveData_Event& record : events)
        if (record.m_hasUserStartedEvent) flags->SetFeatureFlag(EventTypeFlag(record.m_eventType), true);
    playerData.MigrationFlags->SetFlag(MigrationFlagConstants::MIGRATION_FLAG_EVENT_TYPES);
  }
  if (!flags)
    ErrorReporting::RecordException("FeatureFlagsNull",
                                    "data.FeaturesUnlocked is null in [OnLoad] which shouldn't be possible");
  // The whole list is replaced, so a record pointer obtained from GetEventSaveData before a load
  // must not be used after it.
  Current().m_userEventData = std::move(EventFilter().Filter(events, flags));
  // Client grants still queued belong to the records now replaced; the loaded records bring back those
  // that were saved with them, so none is received twice.
  std::erase_if(Current().m_pendingEventCurrencyRequests, [](const EventCurrencyRequest& request) { return request.grantedOnClient; });
  // A player file without a beacon record leaves the one in memory as it is.
  if (playerData.BeaconV5SaveData) Current().m_beaconV5SaveData = SaveData_BeaconV5(*playerData.BeaconV5SaveData);
}

// Writes the list anew from memory, so a record that is no longer in memory also disappears from
// the player data.
void QVEventManager::OnSave(SaveData_PlayerData& playerData) {
  playerData.eventsData.clear();
  playerData.eventsData.reserve(Current().m_userEventData.size());
  for (const SaveData_Event& record : Current().m_userEventData) {
    // Client grants still queued go with their event's record and are received at the next start.
    std::vector<std::int32_t> queued = QueuedClientGrants(record.m_eventId.value_or(""));
    if (queued.empty() && record.m_pendingClientEventCurrency.empty()) {
      playerData.eventsData.push_back(record.Export());
      continue;
    }
    // The queued grants go into a copy, not into the record in memory. Otherwise each save would
    // append them again: with grants 5 and 3 queued, a second save would write 5, 3, 5, 3.
    SaveData_Event withQueued = record;
    withQueued.m_pendingClientEventCurrency.insert(withQueued.m_pendingClientEventCurrency.end(), queued.begin(),
                                                   queued.end());
    playerData.eventsData.push_back(withQueued.Export());
  }
  playerData.BeaconV5SaveData = Current().m_beaconV5SaveData.Export();
}

void QVEventManager::SavePlayerFile() {
  if (Current().m_services.savePlayerFile) Current().m_services.savePlayerFile();
}

// Makes sure the current event has a record, then refreshes its rewards and saves the player file.
// A known event whose end is unchanged keeps its descriptive fields, but its rewards are still
// refreshed and the file is still saved.
void QVEventManager::SaveEventData() {
  const std::shared_ptr<QVEventDefinition> current = Current().m_eventDefinition;
  if (!current) {
    LogError("Tried to save event data with null eventDefinition!");
    return;
  }
  const QVLiveEventResponse& response = *current->qvLiveEventResponse();
  SaveData_Event* record = GetEventSaveData(current.get());
  if (record != nullptr) {
    // The same id with another end: the event was moved or runs again. Points and flags stay.
    if (record->m_timeOfEventEnd != response.EndDateTimestamp) {
      record->m_eventLevelId = current->GetLevelId().value_or("");
      record->m_timeOfEventEnd = response.EndDateTimestamp;
      record->m_eventAtlasName = current->GetEventAtlasName();
      record->m_eventIconName = current->GetEventButtonIconPath();
      record->m_eventLocalizedName = current->EventName();
      record->m_eventTeaserUrl = current->GetEventTeaserPath();
      record->m_timeOfEventStart = response.StartDateTimestamp;
      // Only an event that has not begun loses its group id; once it runs, the saved id stays even
      // if the end moves.
      const auto state = current->GetEventState();
      // The player's den when the event was met; there are no dens in this build.
      if (state == QVEventDefinition::EventState::Pending || state == QVEventDefinition::EventState::Countdown)
        record->m_denEventGroupId = std::nullopt;
    }
  } else {
    SaveData_Event created;
    created.m_eventId = GetEventID(current.get());
    created.m_timeOfEventEnd = response.EndDateTimestamp;
    created.m_timeOfEventStart = response.StartDateTimestamp;
    created.m_eventLevelId = current->GetLevelId().value_or("");
    created.m_eventType = current->GetEventType();
    created.m_eventAtlasName = current->GetEventAtlasName();
    created.m_eventIconName = current->GetEventButtonIconPath();
    // An event without a competition has no end of competition to announce, so the notification
    // counts as claimed from the start.
    created.m_hasUserClaimedEndOfCompetitionNotification = !current->HasCompetition();
    created.m_eventLocalizedName = current->EventName();
    created.m_eventTeaserUrl = current->GetEventTeaserPath();
    created.m_DoubleSpinCosts = current->DoubleSpinCosts();
    created.m_denEventGroupId = std::nullopt;
    // The unlock threshold comes from the main event when there is one, otherwise from the current
    // event itself.
    const auto& main = Current().m_mainEventDefinition ? Current().m_mainEventDefinition : current;
    // Without a power provider the power is 0, which unlocks the main event only for a threshold
    // of 0 or less.
    const std::int32_t power = Current().m_services.campDragonPower ? Current().m_services.campDragonPower() : 0;
    // Decided when the record is created; the branch above for a moved event leaves it alone.
    // GetLastGrindingEventSaveData passes over records where it is false.
    created.m_mainEventUnlocked = power >= main->qvEventCustomData().dragonPowerThreshold;
    Current().m_userEventData.push_back(std::move(created));
    // The pointer is taken after push_back, which may move the whole list to new memory and so
    // invalidates earlier record pointers.
    record = &Current().m_userEventData.back();
    // Runs only when an event is met for the first time, not when a known one gets new dates.
    ClearAllQuickEventLevelData();
  }
  SaveRewards(*record);
  SavePlayerFile();
}

// Fills three lists that run parallel to the reward tiers, so index i means the same tier in each.
// Only the record in memory changes; the caller saves the file.
void QVEventManager::SaveRewards(SaveData_Event& record) {
  if (!Current().m_eventDefinition) return;
  const FeatureBeaconType beacon = QVEventDefinition::GetBeaconType(Current().m_eventDefinition->GetEventType());
  EventRewardList rewards;
  EventRewardList next;
  std::vector<std::int32_t> thresholds;
  const auto& tiers = Current().m_eventDefinition->GetRewardTiers();
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    // With thresholds 100 and 200 and a progress of 150, the first tier keeps its saved reward and
    // the second is read from the definition. A reached tier beyond the end of the saved map is
    // read from the definition too.
    const QVEventRewardTier& tier = tiers[i];
    // The last argument tells the two lists apart: 1 for the next-tier list, 0 for the current
    // one. The next-tier list is always read from the definition, also for tiers already earned.
    next.push_back(FirstReward(QVEventBeaconRewards::GetFeatureRewards(tier, beacon, 1)));
    // An earned reward keeps the form it had when it was earned.
    if (record.m_rewardMap && i < record.m_rewardMap->size() && record.m_eventProgress >= tier.scoreThreshold)
      rewards.push_back((*record.m_rewardMap)[i]);
    else
      rewards.push_back(FirstReward(QVEventBeaconRewards::GetFeatureRewards(tier, beacon, 0)));
    thresholds.push_back(tier.scoreThreshold);
  }
  // Assigned only after the loop, which still reads the old map to keep earned rewards.
  record.m_rewardMap = std::move(rewards);
  record.m_rewardProgressThresholds = std::move(thresholds);
  record.m_nextTierRewardMap = std::move(next);
}

// Refreshes the rewards in memory without saving the player file; false means there is no current
// event or no record for it.
bool QVEventManager::SaveCurrentEventRewards() {
  SaveData_Event* record = GetEventSaveDataForCurrentEvent();
  if (!Current().m_eventDefinition || !record) return false;
  SaveRewards(*record);
  return true;
}

// Clears the saved levels named by the quick events in the resource folder, so that a newly met
// event does not start on a board left from earlier play.
void QVEventManager::ClearAllQuickEventLevelData() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  std::error_code error;
  const std::filesystem::path folder = engine->resources().root() / "QuickEventData";
  // Opening the folder with an error code turns a missing folder into an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    // Text assets are asked for without their extension: a file spring.json is loaded as
    // "QuickEventData/spring".
    const auto text = LoadTextAsset("QuickEventData/" + entry.path().stem().string());
    if (!text) continue;
    // Caught per file, so one record that does not parse is logged and the remaining files are
    // still handled.
    try {
      const QVLiveEventResponse quick = QVLiveEventResponse::Parse(*text);
      const auto& level = quick.CustomParameters ? quick.CustomParameters->levelName : std::nullopt;
      // The home level is left out, so a quick event that names it cannot wipe the player's home.
      // The clearing is started here but not waited for.
      if (level && LevelData::IsValidLevelId(*level) && *level != kHomeLevelId)
        QVTaskExtensions::DoNotAwait(QVSaveLoad::ClearLevelData(*level, true));
    } catch (const std::exception& failure) {
      LogError("The quick event " + entry.path().stem().string() + " does not read: " + failure.what());
    }
  }
}

// Searches by the id that the data handler gives the definition. An empty id matches nothing, and
// records without an id are passed over. The result points into the list and is valid only until
// that list grows or is replaced.
SaveData_Event* QVEventManager::GetEventSaveData(const QVEventDefinition* definition) {
  const std::string id = GetEventID(definition);
  if (id.empty()) return nullptr;
  for (SaveData_Event& record : Current().m_userEventData)
    if (record.m_eventId && *record.m_eventId == id) return &record;
  return nullptr;
}

SaveData_Event* QVEventManager::GetEventSaveDataForCurrentEvent() {
  return Current().m_eventDefinition ? GetEventSaveData(Current().m_eventDefinition.get()) : nullptr;
}

bool QVEventManager::HasEventBeenStarted(const QVEventDefinition* definition) {
  const SaveData_Event* record = GetEventSaveData(definition);
  return record && record->m_hasUserStartedEvent;
}

void QVEventManager::AddLevelToStartedList(const QVEventDefinition* definition) {
  if (SaveData_Event* record = GetEventSaveData(definition)) record->m_hasUserStartedEvent = true;
  SavePlayerFile();
}

bool QVEventManager::HasEventBeenTeased(const QVEventDefinition* definition) {
  const SaveData_Event* record = GetEventSaveData(definition);
  return record && record->m_hasTeaserBeenShown;
}

void QVEventManager::SetLevelToTeaserShown(const QVEventDefinition* definition) {
  SaveData_Event* record = GetEventSaveData(definition);
  if (!record) return;
  record->m_hasTeaserBeenShown = true;
  SavePlayerFile();
}

// A started event counts as promoted even if the promo was never marked as shown.
bool QVEventManager::HasEventStartPromoBeenShown(const QVEventDefinition* definition) {
  const SaveData_Event* record = GetEventSaveData(definition);
  return record && (record->m_hasUserStartedEvent || record->m_hasEventStartedBeenShown);
}

void QVEventManager::SetEventStartPromoShown(const QVEventDefinition* definition) {
  SaveData_Event* record = GetEventSaveData(definition);
  if (!record) return;
  record->m_hasEventStartedBeenShown = true;
  SavePlayerFile();
}

// Takes the present progress as the new mark, so anything above it later is progress made since
// this check.
void QVEventManager::UpdateLastCheckedEventProgress() {
  SaveData_Event* record = GetEventSaveDataForCurrentEvent();
  if (!record) return;
  record->m_eventProgressSinceLastChecked = record->m_eventProgress;
  SavePlayerFile();
}

// Returns the first match in list order, not the one ending soonest. An event whose end equals the
// present second is already over. The time is the synced one.
const SaveData_Event* QVEventManager::GetEventUnderWay() {
  const std::int64_t now = UnixSeconds(QVEventDefinition::SyncedNow());
  for (const SaveData_Event& record : Current().m_userEventData)
    if (record.m_hasUserStartedEvent && record.m_timeOfEventEnd > now) return &record;
  return nullptr;
}

bool QVEventManager::AreAnyEventsUnderway() { return GetEventUnderWay() != nullptr; }

// Picks the grinding event with the latest end among those with rewards and an unlocked main
// event. The comparison is strict, so for ends 100, 300 and 300 the first record with 300 wins.
const SaveData_Event* QVEventManager::GetLastGrindingEventSaveData() {
  const SaveData_Event* last = nullptr;
  for (const SaveData_Event& record : Current().m_userEventData) {
    if (!record.m_rewardMap || record.m_rewardMap->empty() || record.m_eventType != QVEventType::Grinding ||
        !record.m_mainEventUnlocked)
      continue;
    if (!last || record.m_timeOfEventEnd > last->m_timeOfEventEnd) last = &record;
  }
  return last;
}

// The output is written in either case: on false it holds a default date, not the caller's earlier
// value.
bool QVEventManager::TryGetLastGrindingEventStartTime(UtcDateTime& start) {
  const SaveData_Event* record = GetLastGrindingEventSaveData();
  start = record ? QVDate::FromUnixTime(record->m_timeOfEventStart) : UtcDateTime{};
  return record != nullptr;
}

// Despite being a query, this can write: the first call that finds the global key moves it to a
// per-event key before answering for the current event.
bool QVEventManager::RewardPopupAutoShown() {
  IPersistencyService* preferences = Preferences();
  const std::string id = Current().m_eventDefinition ? GetEventID(Current().m_eventDefinition.get()) : std::string();
  if (!preferences || id.empty()) return false;
  // The older global key was set during the event then under way: it becomes that event's.
  if (preferences->HasKey(FINAL_REWARD_SHOWN)) {
    // If the flag was set but no event is under way, there is no event to give it to and it is
    // dropped with the key.
    const bool shown = preferences->GetBool(FINAL_REWARD_SHOWN, false);
    const SaveData_Event* underWay = GetEventUnderWay();
    if (shown && underWay && underWay->m_eventId)
      preferences->SetBool(RewardShownKey(*underWay->m_eventId), true, PreferenceFlush::Later);
    // Removed whatever its value, so the move happens once. The per-event key is set before the
    // removal, and PersistData follows both.
    preferences->Remove(FINAL_REWARD_SHOWN);
    preferences->PersistData();
  }
  return preferences->GetBool(RewardShownKey(id), false);
}

// Flushed at once, unlike the key move above, so a kill right after the popup does not make it
// appear again.
void QVEventManager::SetRewardPopupAutoShown() {
  IPersistencyService* preferences = Preferences();
  const std::string id = Current().m_eventDefinition ? GetEventID(Current().m_eventDefinition.get()) : std::string();
  if (!preferences || id.empty()) return;
  preferences->SetBool(RewardShownKey(id), true, PreferenceFlush::Now);
}

void QVEventManager::SetABTestBeaconV5() {
  const std::optional<std::string> userId = Current().m_services.userId ? Current().m_services.userId() : std::nullopt;
  bool mainDeviceUser = false;
  // The first known account on the device holds the test entry, and only that account refreshes
  // Enabled from the app's settings. For another account both stay as saved and mainDeviceUser is
  // false. While no account is known the entry stays open for a later one.
  if (!Current().m_beaconV5SaveData.TestEntryNimbrelId || Current().m_beaconV5SaveData.TestEntryNimbrelId == userId) {
    Current().m_beaconV5SaveData.TestEntryNimbrelId = userId;
    Current().m_beaconV5SaveData.Enabled = AshvaleAppConfig::BEACONV5_FEATURE_ENABLED();
    mainDeviceUser = true;
  }
  const auto& camp = QVExperimentState::Data().BasicCampExperimentData;
  // An enabled flag alone is not enough: the camp experiment must also bring at least one beacon
  // mission.
  Current().m_usingBeaconV5 = Current().m_beaconV5SaveData.Enabled && camp && camp->BeaconMissions && !camp->BeaconMissions->empty();
  // Once per run, while the player is in an A/B test: which account entered the beacon test on this
  // device. The player id is the one known now; a later answer is not waited for.
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!Current().m_hasBeaconV5ABSet && locator.HasService<IABTestService>()) {
    if (const std::optional<ABTestInstanceData>& test = locator.GetService<IABTestService>().GetRegisteredTest()) {
      // The keys are kept before another service is called, which could change the test.
      const std::string variantKey = test->variantKey;
      const std::string testSlug = test->testSlug;
      // Shared with both callbacks, so the string still exists if an answer arrives after this
      // method has returned. Such a late answer no longer reaches the analytics event.
      const auto playerId = std::make_shared<std::string>();
      if (locator.HasService<IBXIDService>())
        locator.GetService<IBXIDService>().GetBXID([playerId](const std::string& bxid) { *playerId = bxid; },
                                                   [playerId](const std::string&) { *playerId = "missing BXID"; });
      QVAnalyticsHelper::SendBeaconV5Event(mainDeviceUser, variantKey, testSlug, *playerId,
                                           Current().m_beaconV5SaveData.TestEntryNimbrelId.value_or(std::string()),
                                           Current().m_usingBeaconV5);
    }
  }
  Current().m_hasBeaconV5ABSet = true;
}

// Created on first use from the beacon flag and then kept. SetABTestBeaconV5 therefore has to run
// before the first call, and even looking up an event's id is such a call.
EventDataHandler& QVEventManager::DataHandler() {
  if (!Current().m_eventDataHandler) {
    if (Current().m_usingBeaconV5)
      Current().m_eventDataHandler = std::make_unique<BeaconV5EventDataHandler>();
    else
      Current().m_eventDataHandler = std::make_unique<LegacyEventDataHandler>();
  }
  return *Current().m_eventDataHandler;
}

// Makes a new filter on each call, which destroys the previous one; the returned reference must
// not be held across calls.
AQVEventFilter& QVEventManager::EventFilter() {
  if (AshvaleAppConfig::Settings().UseLegacyEventsFilter)
    Current().m_eventFilter = std::make_unique<LegacyEventFilter>();
  else
    Current().m_eventFilter = std::make_unique<UselessEventFilter>();
  return *Current().m_eventFilter;
}

// The id comes from the chosen handler, so record lookups and preference keys depend on which
// handler is in use.
std::string QVEventManager::GetEventID(const QVEventDefinition* definition) { return DataHandler().GetEventID(definition); }
std::string QVEventManager::GetCurrentEventName() { return DataHandler().GetCurrentEventName(); }
bool QVEventManager::CheckIfUsingQuickEvent() { return DataHandler().CheckIfUsingQuickEvent(); }

}  // namespace ashvale
