/*
 * Turns game milestones into analytics events, with InnerMetrics as the record of what has already
 * gone out. One-off milestones pass through TrySendEvent, which uses the event name as the key.
 * Live events use the event's id instead, so several differently named events can go out for one
 * entry, and the caller marks the id once all are sent. The season pass events go straight to Send
 * and are not recorded.
 */
#include "game/AttributionEvents.h"

#include <array>
#include <chrono>
#include <stdexcept>

#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "game/InnerMetrics.h"
#include "net/Logger.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

namespace {

// Each value is also part of an event name, so changing one renames its event and lets it be sent
// again to players who already passed the old threshold.
constexpr std::array<std::int32_t, 16> kDragonPowerThresholds = {15,  30,  70,  100, 150, 175,  200,  210,
                                                                 250, 300, 450, 550, 600, 750, 1000, 3000};

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create<AttributionEvents>();
  return s_log;
}

void Send(const std::string& name) { QVAnalyticsHelper::SendEvent(name, AnalyticsEventData{}); }

// The general attendance event, then the kind's own, then the id remembered.
void EnterLiveEvent(const char* ownEvent, const std::string& eventId) {
  // Marking the id has to come last: TrySendLiveEvent tests that same id, so marking it between
  // the two calls would suppress the second event.
  AttributionEvents::TrySendLiveEvent("event_live_event_attendance", eventId, true);
  AttributionEvents::TrySendLiveEvent(ownEvent, eventId, true);
  InnerMetrics::MarkEventSent(eventId);
}

}  // namespace

// The name is marked only when the event is really sent, so an unmet condition leaves it open for
// a later call.
void AttributionEvents::TrySendEvent(const std::string& eventToSend, bool satisfiesConditions) {
  if (InnerMetrics::HasEventBeenSent(eventToSend) || !satisfiesConditions) return;
  Send(eventToSend);
  InnerMetrics::MarkEventSent(eventToSend);
}

// Leaves the id unmarked on purpose of the caller's sequence; whoever calls this marks the id
// after its last event.
void AttributionEvents::TrySendLiveEvent(const std::string& eventToSend, const std::string& eventId,
                                         bool satisfiesConditions) {
  if (InnerMetrics::HasEventBeenSent(eventId) || !satisfiesConditions) return;
  Send(eventToSend);
}

double AttributionEvents::DaysSinceFirstSession() {
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(QVDate::UtcNow().time_since_epoch()).count();
  // A signed 32-bit count of seconds, as the record's stamps are compared.
  const auto seconds = static_cast<std::int32_t>(now - InnerMetrics::FirstSession());
  // The fraction is kept: 648000 seconds give 7.5 days, which falls in the day 7 window of
  // OnLaunch, while 691200 give 8.0, which does not.
  return static_cast<double>(seconds) / 86400.0;
}

void AttributionEvents::OnLaunch() {
  const double d = DaysSinceFirstSession();
  TrySendEvent("event_day_7", d >= 7 && d < 8);
  TrySendEvent("event_day_30", d >= 30 && d < 31);
}

// The count has to include the current purchase already, since the event needs it to be exactly 1.
void AttributionEvents::OnPurchase() { TrySendEvent("event_first_purchase", InnerMetrics::NumPurchasesMade() == 1); }

void AttributionEvents::OnLevelComplete(const std::string& levelId) {
  TrySendEvent("event_level_1_complete", levelId == "Level_Start_1");
  TrySendEvent("event_level_5_complete", levelId == "Level_Grasslands_1");
  TrySendEvent("event_level_10_complete", levelId == "Level_Grasslands_6");
  TrySendEvent("event_level_15_complete", levelId == "Level_Outskirts_1");
  TrySendEvent("event_level_20_complete", levelId == "Level_Outskirts_6");
  // Both level ids share one event name, so finishing the second of them sends nothing more.
  TrySendEvent("event_level_30_complete", levelId == "Level_Grove_7" || levelId == "Level_Grove_7_Challenge1");
  TrySendEvent("event_level_100_complete", levelId == "Level_Isles_2" || levelId == "Level_Isles_2_Challenge1");
}

void AttributionEvents::OnHomeUnlock() { TrySendEvent("event_home_unlocked", true); }

void AttributionEvents::OnChestOpenedWithGem() {
  // The count is stored before the age check, so chests opened later than three days still add to
  // it but send nothing. The fifth chest meets the first condition and the seventh the second.
  const std::int32_t count = InnerMetrics::ChestOpenWithGem() + 1;
  InnerMetrics::SetChestOpenWithGem(count);
  if (DaysSinceFirstSession() > 3) return;
  TrySendEvent("event_chest_open5plus", count > 4);
  TrySendEvent("event_chest_open7plus", count > 6);
}

// Tests every threshold, so a jump over several sends them all. A first value of 160 sends the
// events for 15, 30, 70, 100 and 150; a later 180 adds only the one for 175.
void AttributionEvents::OnDragonPowerIncrease(std::int32_t value) {
  for (const std::int32_t threshold : kDragonPowerThresholds)
    TrySendEvent("event_" + std::to_string(threshold) + "_dragon_power", value >= threshold);
}

// Level 3 reached in one step sends the events for 1, 2 and 3, and those already recorded are
// skipped.
void AttributionEvents::OnGrindingEventBeaconIncrease(std::int32_t value) {
  for (std::int32_t level = 1; level <= 16; ++level)
    TrySendEvent("grinding_beacon_" + std::to_string(level) + "_completed", value >= level);
}

void AttributionEvents::OnSeasonBeaconIncrease(std::int32_t value) {
  for (std::int32_t level = 1; level <= 10; ++level)
    TrySendEvent("season_beacon_" + std::to_string(level) + "_completed", value >= level);
}

void AttributionEvents::OnDragonHomeEntered() { TrySendEvent("event_played_dragon_homes", true); }

void AttributionEvents::OnEventEntered(QVEventType eventType, const std::string& eventId) {
  TrySendLiveEvent("event_live_event_attendance", eventId, true);
  const auto kind = static_cast<std::int32_t>(eventType);
  // The general attendance event has gone out by now, even for an invalid kind. The id is marked
  // before the throw so that entering again does not send it twice.
  if (kind < 0 || kind > static_cast<std::int32_t>(QVEventType::WishingWell)) {
    InnerMetrics::MarkEventSent(eventId);
    throw std::out_of_range("eventType: " + std::to_string(kind) + " is not a live-event kind");
  }
  if (eventType == QVEventType::Grinding)
    TrySendLiveEvent("event_grinding_event_attendance", eventId, true);
  else if (eventType == QVEventType::CampAndChill)
    TrySendLiveEvent("event_amp_and_chill_event_attendance", eventId, true);
  InnerMetrics::MarkEventSent(eventId);
}

void AttributionEvents::OnBoutiqueEventEntered(const std::string& eventId) {
  EnterLiveEvent("event_boutique_event_attendance", eventId);
}

void AttributionEvents::OnDensEventEntered(const std::string& eventId) {
  EnterLiveEvent("event_den_event_attendance", eventId);
}

void AttributionEvents::OnPurchaseSeasonPass() { Send("event_season_pass_purchased"); }

void AttributionEvents::OnCompleteSeason() { Send("event_season_pass_completed"); }

// Wraps OnEventEntered for callers that must not see its exception: an invalid kind is logged and
// recorded instead. Other exception types still pass through.
void AttributionEvents::ReportEventEntered(QVEventType eventType, const std::string& eventId) {
  try {
    OnEventEntered(eventType, eventId);
  } catch (const std::out_of_range& error) {
    Log().Error("Live event {0} entered with an invalid kind: {1}", eventId, std::string(error.what()));
    ErrorReporting::RecordException(error, "AttributionEvents.OnEventEntered");
  }
}

}  // namespace ashvale
