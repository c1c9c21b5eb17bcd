// Who may see and play the current live event, and which event dialog comes up when: the teaser,
// the start promotion, and after an ended event the upsell, the doubler and the competition result.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <optional>

#include "app/FeaturesFlagService.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/ITimerService.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventPopupDefinitions.h"
#include "features/liveevents/ui/ModalEventEntryPortal.h"
#include "features/liveevents/ui/Modal_EventEntry.h"
#include "features/liveevents/ui/Modal_LiveEvent_Beacon.h"
#include "game/GameRoot.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/EngineLog.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// A definition whose threshold equals exactly this value is treated as hidden by CanSeeEventPopup,
// until total or camp power itself reaches the value.
constexpr std::int32_t kHiddenEventThreshold = 1000000;
// Counted by ReachedTiers: with thresholds 10, 20, 30, 40, 50 and progress 45, four tiers are
// reached and the record just qualifies.
constexpr std::int32_t kUpsellMinimumTiers = 4;
constexpr std::int32_t kDoublerMinimumTiers = 4;
constexpr std::int32_t kCachedNotificationLimit = 100;
constexpr const char* kDenEventInfoPopup = "ModalDialog_LiveEvent_DenEventInfo";

// With no timer service registered the time counts as clean, so callers carry on instead of being
// blocked.
bool SyncedTimeDirty() { return QVServices::HasTimerService() && QVServices::GetTimerService().isDirty(); }

bool AnyDialogShowing() { return ModalDialogCounter::AreAnyPopupsShowing() || PopupManager::AnyDialogShowing(); }

// An unset callback reads as 0, so a power that nobody supplies fails any positive threshold
// rather than throwing on an empty std::function.
std::int32_t Call(const std::function<std::int32_t()>& f) { return f ? f() : 0; }

// An event without a competition config never requires a den.
bool RequiresDen(const QVEventDefinition& definition) {
  const auto& competition = definition.GetCompetitionConfig();
  return competition && competition->RequiresGroup();
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Null when the service is not registered, so callers must check the result before use.
ISocialModuleFriendService* FriendService() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<ISocialModuleFriendService>() ? &locator.GetService<ISocialModuleFriendService>() : nullptr;
}

// Every event dialog goes through here, with a line naming it and its mode.
void Queue(std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) {
  // Both this call and the log line need the definition, so they come before it is moved into
  // PopupManager.
  definition->SetExternalTapClose(false);
  platform::EngineLog::Log("[EventManager] Event dialog " + definition->PrefabName + " (" + ToString(mode) + ")");
  PopupManager::Show(std::move(definition), mode);
}

}  // namespace

// The quick event, when given, becomes the current one, while the main definition is kept beside
// it for the threshold checks. The current pointer is copied first because the two assignments
// after it move the arguments away.
void QVEventManager::SetCurrentEventForTests(std::shared_ptr<QVEventDefinition> definition, EventFetchStatus status,
                                             std::shared_ptr<QVEventDefinition> quick) {
  m_eventDefinition = quick ? quick : definition;
  m_mainEventDefinition = std::move(definition);
  m_quickEventDefinition = std::move(quick);
  m_eventFetchStatus = status;
}

// --- Visibility and participation

bool QVEventManager::CanSeeEventPopup() {
  if (!Current().m_eventDefinition) return false;
  const std::int32_t campPower = Call(Current().m_services.campDragonPower);
  // With the hidden threshold set, camp power 500 and total power 900000 hide the event. Total
  // power 1000000 lifts this block, but the teaser threshold below must still be met by camp power
  // alone.
  if (Current().m_eventDefinition->GetDragonPowerThreshold() == kHiddenEventThreshold &&
      Call(Current().m_services.totalDragonPower) < kHiddenEventThreshold && campPower < kHiddenEventThreshold)
    return false;
  return campPower >= Current().m_eventDefinition->GetTeaserDragonPowerThreshold();
}

// A dirty synced time counts as no active event, because the event's state cannot be judged until
// the clock is good again.
bool QVEventManager::DoesCurrentAndActiveEventExist() {
  return CanSeeEventPopup() && !SyncedTimeDirty() && Current().m_eventDefinition &&
         Current().m_eventDefinition->GetEventState() != QVEventDefinition::EventState::Finished;
}

bool QVEventManager::CheckIfReachedMainEventThreshold() {
  // The main definition's own threshold: the China override does not apply here.
  return Current().m_mainEventDefinition &&
         Call(Current().m_services.campDragonPower) >= Current().m_mainEventDefinition->qvEventCustomData().dragonPowerThreshold;
}

// Grinding events under Beacon V5 are measured against the quick event when there is one. Every
// other case falls back to the main event's own threshold, even if another definition is current.
bool QVEventManager::CheckIfReachedDragonPowerEventThreshold() {
  if (!Current().m_eventDefinition) return false;
  if (Current().m_eventDefinition->GetEventType() == QVEventType::Grinding && UsingBeaconV5() && Current().m_quickEventDefinition)
    return Call(Current().m_services.campDragonPower) >= Current().m_quickEventDefinition->GetDragonPowerThreshold();
  return CheckIfReachedMainEventThreshold();
}

// Unlocking is sticky: once the type's flag is stored, the early return skips the power check, so
// a later drop in camp power does not lock the type again. Without a flags record the answer is
// false.
bool QVEventManager::AreEventsUnlockedForPlayer(QVEventType type) {
  SaveData_FeatureFlags* flags = FeaturesFlagService::Instance().FeaturesUnlocked().get();
  if (!flags) return false;
  // Asked every second by the HUD: the flag's name is made once per type, and a flag already set is
  // not written again.
  static std::map<QVEventType, std::string> names;
  auto name = names.find(type);
  if (name == names.end()) name = names.emplace(type, EventTypeFlag(type).ToString()).first;
  bool value = false;
  if (flags->Flags().TryGetValue(name->second, value) && value) return true;
  // Only the current event's own type can be unlocked here; asking about another type just reads
  // its stored flag.
  if (Current().m_eventDefinition && Current().m_eventDefinition->GetEventType() == type && CheckIfReachedDragonPowerEventThreshold())
    flags->SetFeatureFlag(EventTypeFlag(type), true);
  // Read back from the record rather than assumed, so the answer is what is really stored, whether
  // or not the flag was set just above.
  return flags->TryGetFlagValue(EventTypeFlag(type), value) && value;
}

bool QVEventManager::AreEventsUnlockedForPlayer() {
  return Current().m_eventDefinition && AreEventsUnlockedForPlayer(Current().m_eventDefinition->GetEventType());
}

bool QVEventManager::HasPermission() {
  if (Current().m_userPermissionLevel != kRpcSuccess) return false;
  // Events that need no den are open to anyone whose permission level is the success code, and so
  // is the state with no event loaded.
  if (!Current().m_eventDefinition || !Current().m_eventDefinition->HasCompetition() || !RequiresDen(*Current().m_eventDefinition)) return true;
  const std::optional<std::string> den = Current().m_services.playerDenId ? Current().m_services.playerDenId() : std::nullopt;
  const SaveData_Event* record = GetEventSaveDataForCurrentEvent();
  // The den stored in the event record must be the player's present one. A player whose record
  // holds den A but who now sits in den B is refused, as is one with no den or no record.
  return den && record && record->m_denEventGroupId && *record->m_denEventGroupId == *den;
}

// Missing experiment data counts as switched off.
bool QVEventManager::IsEventPortalUXRevampEnabled() {
  const auto& camp = QVExperimentState::Data().BasicCampExperimentData;
  return camp && camp->EventPortalUXRevampEnabled_AVRG14326;
}

// --- Dialog decisions

bool QVEventManager::ShouldShowEventTeaser() {
  if (!IsEventLoaded() || !DoesCurrentAndActiveEventExist() || AnyDialogShowing()) return false;
  const QVEventDefinition& event = *Current().m_eventDefinition;
  // An event that requires a den is not teased to a player without one, and it is not marked
  // either, so joining a den during the countdown still brings the teaser.
  if (RequiresDen(event) && !(Current().m_services.playerDenId && Current().m_services.playerDenId())) return false;
  if (event.GetEventState() != QVEventDefinition::EventState::Countdown || HasEventBeenTeased(&event)) return false;
  // The flag stays unset until the picture is there, so the teaser can still come once it arrives.
  if (!event.GetEventTeaserTexture()) return false;
  SetLevelToTeaserShown(&event);
  QVAnalyticsHelper::SendEventFunnelEvent(GetCurrentEventName(), "pre_event");
  return true;
}

bool QVEventManager::ShouldShowEventPromo() {
  if (!Current().m_eventDefinition || !IsEventLoaded() || !DoesCurrentAndActiveEventExist() || AnyDialogShowing()) return false;
  if (Current().m_eventFetchStatus == EventFetchStatus::ClientNeedsUpdate) return false;
  const QVEventDefinition& event = *Current().m_eventDefinition;
  if (event.GetEventState() != QVEventDefinition::EventState::Live) return false;
  if (HasEventStartPromoBeenShown(&event) || HasEventBeenStarted(&event)) return false;
  // Marked before the dialog is queued, so the promotion is offered once. Like the teaser check,
  // call this only when ready to show it.
  SetEventStartPromoShown(&event);
  return true;
}

// Thresholds must be in ascending order, since counting stops at the first one above the progress.
// Meeting a threshold exactly counts: 10, 20, 30 with progress 20 gives 2, and with progress 5
// gives 0.
std::int32_t QVEventManager::ReachedTiers(const SaveData_Event& record) {
  std::int32_t count = 0;
  for (const std::int32_t threshold : record.m_rewardProgressThresholds) {
    if (threshold > record.m_eventProgress) break;
    ++count;
  }
  return count;
}

// Returns the first ended record worth an upsell, and on the way settles those that are not. The
// pointer refers into m_userEventData, so use it before that collection changes.
SaveData_Event* QVEventManager::ShouldShowUpSellPopup() {
  if (SyncedTimeDirty()) return nullptr;
  for (SaveData_Event& record : Current().m_userEventData) {
    if (!record.m_rewardMap || record.m_hasUserSeenEventUpSellPopup || !record.IsEventOver()) continue;
    QVAnalyticsHelper::SendEndEventPopupInfoEvent({
        {"event_id", record.m_eventId.value_or("")},
        {"step", "ShouldShowUpSellPopup:Not enough rewards"},
        {"m_timeOfEventEnd", std::to_string(record.m_timeOfEventEnd)},
        {"m_hasUserSeenEventUpSellPopup", TrueFalse(record.m_hasUserSeenEventUpSellPopup)},
        {"m_hasUserSeenDoubleOffer", TrueFalse(record.m_hasUserSeenDoubleOffer)},
        {"m_eventProgress", std::to_string(record.m_eventProgress)},
    });
    std::int32_t reached = ReachedTiers(record);
    // Every tier reached leaves nothing to upsell.
    if (reached == static_cast<std::int32_t>(record.m_rewardProgressThresholds.size())) reached = 0;
    const bool home = Current().m_services.currentLevelIsHomeArea && Current().m_services.currentLevelIsHomeArea();
    if (home && !record.m_hasUserClaimedEndOfCompetitionNotification) {
      // So that competition results have arrived for the end-of-competition check.
      if (ISocialModuleFriendService* friends = FriendService()) friends->GetRequestsList(0, [](const auto&) {}, [] {});
    }
    // With six tiers, four reached returns the record, while three reached, or all six (reset to 0
    // above), falls through. A returned record is not marked here, so it keeps qualifying until
    // its seen flag is set.
    if (reached >= kUpsellMinimumTiers) return &record;
    // Marked and saved at once, so a record with nothing to offer is skipped on later calls and
    // after a restart.
    record.m_hasUserSeenEventUpSellPopup = true;
    SavePlayerFile();
  }
  return nullptr;
}

// Same walk as the upsell, but a record with every tier reached still qualifies, because all its
// rewards can be doubled.
SaveData_Event* QVEventManager::ShouldShowEventDoublePopup() {
  if (SyncedTimeDirty()) return nullptr;
  for (SaveData_Event& record : Current().m_userEventData) {
    // Paid spins not yet collected bring the doubler back, whatever was seen.
    const bool spunNotCollected = record.m_doubleSpinCount > 0;
    if (!record.m_rewardMap || (record.m_hasUserSeenDoubleOffer && !spunNotCollected) || !record.IsEventOver())
      continue;
    if (!record.m_rewardProgressThresholds.empty() && ReachedTiers(record) >= kDoublerMinimumTiers) return &record;
    // Too few tiers to double, so the offer is closed for this record and saved before the next
    // one is tried.
    record.m_hasUserSeenDoubleOffer = true;
    SavePlayerFile();
  }
  return nullptr;
}

// On success the returned record and the result belong to the same event. The result is cleared
// first, so it is empty whenever null is returned.
SaveData_Event* QVEventManager::ShouldShowEndOfCompetitionPopup(
    std::shared_ptr<const QVNakamaCompetitionApi::CompetitionEndNotificationModel>& result) {
  result.reset();
  if (SyncedTimeDirty()) return nullptr;
  ISocialModuleFriendService* friends = FriendService();
  if (!friends) return nullptr;
  for (SaveData_Event& record : Current().m_userEventData) {
    // A record without an event id is passed over, as there is nothing to match a notification
    // against.
    if (record.m_hasUserClaimedEndOfCompetitionNotification || !record.IsEventOver() || !record.m_eventId) continue;
    // The result's own dialog claims it; shown once a run until then.
    if (std::find(Current().m_competitionResultsShown.begin(), Current().m_competitionResultsShown.end(), *record.m_eventId) !=
        Current().m_competitionResultsShown.end())
      continue;
    for (const auto& cached : friends->GetCachedNotificationsList(QVNakamaCompetitionApi::NotificationCode::CompetitionEnd,
                                                                   kCachedNotificationLimit)) {
      // The cast gives null for a notification of another type, which the next test skips.
      auto end = std::dynamic_pointer_cast<const QVNakamaCompetitionApi::CompetitionEndNotificationModel>(cached);
      if (end && end->Results.EventId == *record.m_eventId) {
        result = std::move(end);
        return &record;
      }
    }
  }
  return nullptr;
}

// --- Queueing

bool QVEventManager::TryEnqueueEndEventRewardUpsellPopup() {
  SaveData_Event* record = ShouldShowUpSellPopup();
  if (!record) return false;
  // The definition takes the record by value, so the dialog holds a copy as it stood when queued,
  // and changes to that copy do not reach the saved record.
  Queue(std::make_shared<EventUpsellPopupDefinition>(*record), PopupAdditionMode::ENQUEUE);
  return true;
}

bool QVEventManager::TryEnqueueEndEventRewardDoublerPopup() {
  SaveData_Event* record = ShouldShowEventDoublePopup();
  if (!record) return false;
  Queue(std::make_shared<Event_DoubleItemsPopupDefinition>(*record), PopupAdditionMode::ENQUEUE);
  return true;
}

bool QVEventManager::TryEnqueueEndEventCompetitionPopup() {
  std::shared_ptr<const QVNakamaCompetitionApi::CompetitionEndNotificationModel> result;
  SaveData_Event* record = ShouldShowEndOfCompetitionPopup(result);
  if (!record) return false;
  // Noted before queueing, so the next call in this run passes over this event even though its
  // record is still unclaimed.
  Current().m_competitionResultsShown.push_back(record->m_eventId.value_or(""));
  Queue(std::make_shared<Event_EndOfCompetitionPopupDefinition>(*record, std::move(result)), PopupAdditionMode::ENQUEUE);
  return true;
}

bool QVEventManager::TryEnqueueEventTeaserPopup() {
  if (!ShouldShowEventTeaser()) return false;
  ShowEventTeaserPopup(PopupAdditionMode::ENQUEUE);
  return true;
}

bool QVEventManager::TryEnqueueEventPromoPopup() {
  // The run-wide flag is tested first on purpose: ShouldShowEventPromo marks the promotion as
  // shown, and calling it when the dialog cannot be queued would use that up.
  if (GameRoot::TriggeredEventEntryPopup || !ShouldShowEventPromo()) return false;
  GameRoot::TriggeredEventEntryPopup = true;
  ShowLiveEventPopup(PopupAdditionMode::ENQUEUE);
  return true;
}

// --- Showing

void QVEventManager::ShowEventTeaserPopup(PopupAdditionMode mode) {
  const std::optional<std::string> name = GetCurrentTeaserPopupName();
  // With no current event there is no name, and nothing is queued.
  if (name && !name->empty()) Queue(ModalDialogDefinition::Create(*name), mode);
}

void QVEventManager::ShowLiveEventPopup(PopupAdditionMode mode) {
  const std::optional<std::string> name = GetCurrentLiveEventPopupName();
  if (name && !name->empty()) Queue(ModalDialogDefinition::Create(*name), mode);
}

// Goes to PopupManager directly instead of through Queue, so the outside-tap setting is left as
// the definition has it.
void QVEventManager::ShowEventInfoPopup(PopupAdditionMode mode) {
  auto definition = ModalDialogDefinition::Create(kDenEventInfoPopup);
  platform::EngineLog::Log(std::string("[EventManager] Event dialog ") + kDenEventInfoPopup + " (" + ToString(mode) +
                           ")");
  PopupManager::Show(std::move(definition), mode);
  QVAnalyticsHelper::SendEventFunnelEvent(GetCurrentEventName(), "confirm_info");
}

// The first two names are ones GetCurrentLiveEventPopupName returns, so keep them in step with it.
void QVEventManager::RemoveAllPopupsFromQueue() {
  for (const char* name : {"ModalDialog_LiveEvent", "ModalDialog_LiveEvent_DenEvent", "ModalEventEntry",
                           "ModalEventEntry_DenEvent"})
    PopupManager::RemoveFromQueue(std::string_view(name));
}

std::optional<std::string> QVEventManager::GetCurrentTeaserPopupName() {
  if (!Current().m_eventDefinition) return std::nullopt;
  // Competition is tested first, so a Grinding event with a competition gets the den dialog
  // whatever the experiment says.
  if (Current().m_eventDefinition->HasCompetition()) return Modal_EventEntry_DenEvent::kTemplate;
  if (Current().m_eventDefinition->GetEventType() == QVEventType::Grinding && IsEventPortalUXRevampEnabled())
    return ModalEventEntryPortal::kTemplate;
  return Modal_EventEntry::kTemplate;
}

std::optional<std::string> QVEventManager::GetCurrentLiveEventPopupName() {
  if (!Current().m_eventDefinition) return std::nullopt;
  const QVEventDefinition& event = *Current().m_eventDefinition;
  if (event.HasCompetition()) return "ModalDialog_LiveEvent_DenEvent";
  // An unset callback counts as having no levels, which leads to the plain dialog at the end.
  const bool hasLevels =
      Current().m_services.beaconHasLevels && Current().m_services.beaconHasLevels(QVEventDefinition::GetBeaconType(event.GetEventType()));
  if (hasLevels && event.IsMultiReward()) {
    // The quick event is tested before the portal: a multi-reward Grinding event with levels opens
    // the portal only when no quick event is in use and the experiment is on.
    if (CheckIfUsingQuickEvent()) return Modal_LiveQuickEvent_Beacon::kQuickTemplate;
    if (event.GetEventType() == QVEventType::Grinding && IsEventPortalUXRevampEnabled())
      return ModalEventEntryPortal::kTemplate;
    return Modal_LiveEvent_Beacon::kTemplate;
  }
  return "ModalDialog_LiveEvent";
}

}  // namespace ashvale
