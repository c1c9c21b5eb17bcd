/*
 * Decides whether a player gets the realm's version of a grinding event reward and looks it up in
 * the experiment record. The TryGet lookups go through DataForCurrentEvent, which checks the
 * event, the unlock time and the realm's state before the record is parsed;
 * HasArcadiaRewardForIndex has a wider gate that also accepts the last saved event. Event times
 * come through the Services functions, whose empty members are filled on first use.
 */
#include "features/arcadia/ArcadiaGrindingEventRewardsManager.h"

#include <chrono>
#include <utility>

#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "features/arcadia/ArcadiaConfigManager.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaGrindingEventRewardsManager::Services& InstalledServices() {
  return ContextSlot<ArcadiaGrindingEventRewardsManager::Services>::Current();
}

// Fills just the empty members, so a caller that set one function keeps it and gets the live
// events for the other.
ArcadiaGrindingEventRewardsManager::Services Completed(ArcadiaGrindingEventRewardsManager::Services services) {
  if (!services.currentEvent)
    services.currentEvent = []() -> std::optional<ArcadiaGrindingEventRewardsManager::CurrentEvent> {
      const auto& event = QVEventManager::GetCurrentEvent();
      if (!event) return std::nullopt;
      return ArcadiaGrindingEventRewardsManager::CurrentEvent{QVDate::ToUnixTime(event->eventStart),
                                                              event->GetEventType() == QVEventType::Grinding};
    };
  if (!services.lastGrindingEventStart)
    services.lastGrindingEventStart = []() -> std::optional<std::int64_t> {
      UtcDateTime start{};
      if (!QVEventManager::TryGetLastGrindingEventStartTime(start)) return std::nullopt;
      return QVDate::ToUnixTime(start);
    };
  return services;
}

bool UnlockedBefore(std::int64_t startSeconds) {
  return ArcadiaUtils::IsArcadiaUnlockedBefore(std::chrono::sys_seconds(std::chrono::seconds(startSeconds)));
}

// The last error that was reported, so a broken record is reported once.
std::string& ReportedError() {
  // A function-local static, so there is one string for the process, whichever game context is in
  // use.
  static std::string reported;
  return reported;
}

}  // namespace

const ArcadiaGrindingEventRewardsManager::Services& ArcadiaGrindingEventRewardsManager::GetServices() {
  Services& services = InstalledServices();
  // The completed set is assigned back into the slot, so the defaults are built once and later
  // calls return the same object.
  if (!services.currentEvent || !services.lastGrindingEventStart) services = Completed(std::move(services));
  return services;
}

std::optional<ArcadiaGrindingEventRewardsExperimentData> ArcadiaGrindingEventRewardsManager::GrindingEventRewardsData() {
  const ArcadiaExperimentData* data = ArcadiaConfigManager::ExperimentData();
  // Having no experiment record is a normal case and is not reported; a record that fails to parse
  // is.
  if (!data || !data->GrindingEventRewardsData) return std::nullopt;
  std::string error;
  auto record = ArcadiaGrindingEventRewardsExperimentData::FromJson(*data->GrindingEventRewardsData, &error);
  // The record is parsed again for each question, so without this comparison a broken one would be
  // logged on each lookup.
  if (!record && error != ReportedError()) {
    ReportedError() = error;
    const std::string message = "Arcadia: the grinding event rewards of the experiment are unreadable: " + error;
    platform::EngineLog::LogError(message);
    ErrorReporting::RecordException("ArcadiaGrindingEventRewardsData", message);
  }
  return record;
}

bool ArcadiaGrindingEventRewardsManager::HasArcadiaRewardForIndex(std::int32_t rewardIndex) const {
  const Services& services = GetServices();
  std::optional<std::int64_t> start;
  // A live event that is not a grinding one leaves start empty, so the last saved grinding event
  // is used then as well.
  if (const auto event = services.currentEvent(); event && event->grinding) start = event->startSeconds;
  if (!start) start = services.lastGrindingEventStart();
  if (!start || !UnlockedBefore(*start)) return false;
  if (!ArcadiaUtils::IsArcadiaEnabled()) return false;
  const auto data = GrindingEventRewardsData();
  // Level 1 stands in for any level: the pick clamps to the list, so a list with a single reward
  // gives position 0 and just a missing or empty list gives none.
  return data && data->GetRewardByIndex(rewardIndex, 1).has_value();
}

std::optional<ArcadiaGrindingEventRewardsExperimentData> ArcadiaGrindingEventRewardsManager::DataForCurrentEvent() {
  const auto event = GetServices().currentEvent();
  // There is no fallback to the last saved event here: once the grinding event is over, the
  // lookups return false even where HasArcadiaRewardForIndex may still return true.
  if (!event || !UnlockedBefore(event->startSeconds) || !event->grinding) return std::nullopt;
  if (!ArcadiaUtils::IsArcadiaEnabledAndUnlocked()) return std::nullopt;
  return GrindingEventRewardsData();
}

bool ArcadiaGrindingEventRewardsManager::TryGetArcadiaGrindingEventRewardByIndex(std::int32_t rewardIndex,
                                                                                std::int32_t beaconLevel,
                                                                                GrindingEventRewardData& reward) const {
  // Cleared before the checks, so after a false result the caller holds an empty reward and not
  // one from an earlier call.
  reward = {};
  const auto data = DataForCurrentEvent();
  const auto found = data ? data->GetRewardByIndex(rewardIndex, beaconLevel) : std::nullopt;
  if (!found) return false;
  reward = *found;
  return true;
}

bool ArcadiaGrindingEventRewardsManager::TryGetArcadiaGrindingEventRewardByTier(std::int32_t tier,
                                                                               std::int32_t beaconLevel,
                                                                               GrindingEventRewardData& reward) const {
  reward = {};
  const auto data = DataForCurrentEvent();
  const auto found = data ? data->GetRewardByTier(tier, beaconLevel) : std::nullopt;
  if (!found) return false;
  reward = *found;
  return true;
}

bool ArcadiaGrindingEventRewardsManager::TryGetArcadiaGrindingEventRewardListByIndex(
    std::int32_t rewardIndex, std::optional<RewardList>& rewardList) const {
  rewardList.reset();
  const auto data = DataForCurrentEvent();
  // The pointer leads into data, which has to stay in scope until the loop below has copied the
  // rewards. An entry with an empty list still counts as found: the result is true with an empty
  // list, while the single lookups return false for it.
  const std::vector<GrindingEventRewardData>* rewards = data ? data->GetRewardsByIndex(rewardIndex) : nullptr;
  if (!rewards) return false;
  RewardList list;
  // Each reward becomes its own map with one id and amount, so positions in the list still match
  // beacon levels.
  for (const GrindingEventRewardData& reward : *rewards) list.push_back({{reward.RewardObjectId, reward.Amount}});
  rewardList = std::move(list);
  return true;
}

}  // namespace ashvale
