#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "save/records/SaveData_Event.h"

namespace ashvale {

// The player's progress milestones for install attribution: parameterless events, each sent once
// per player (the two season-pass events every time), remembered in the inner metrics' event set,
// which live-event ids share. Call only once the metrics are loaded. Main thread only.
class AttributionEvents {
 public:
  // Sends the event when the condition holds and the name was never sent, then remembers it.
  static void TrySendEvent(const std::string& eventToSend, bool satisfiesConditions);
  // Sends the event when the condition holds and the live event's id was never seen; the entry
  // operation remembers the id after its last event.
  static void TrySendLiveEvent(const std::string& eventToSend, const std::string& eventId, bool satisfiesConditions);

  static void OnLaunch();
  static void OnPurchase();
  static void OnLevelComplete(const std::string& levelId);
  static void OnHomeUnlock();
  // Counts the gem-paid opening, then sends the chest milestones within the first three days.
  static void OnChestOpenedWithGem();
  static void OnDragonPowerIncrease(std::int32_t value);
  static void OnGrindingEventBeaconIncrease(std::int32_t value);
  static void OnSeasonBeaconIncrease(std::int32_t value);
  static void OnDragonHomeEntered();
  // A kind above WishingWell is invalid: the id is remembered and std::out_of_range naming
  // "eventType" is thrown after the general attendance event.
  static void OnEventEntered(QVEventType eventType, const std::string& eventId);
  static void OnBoutiqueEventEntered(const std::string& eventId);
  static void OnDensEventEntered(const std::string& eventId);
  static void OnPurchaseSeasonPass();
  static void OnCompleteSeason();

  // OnEventEntered for the game's callers: an invalid kind is logged and reported, never thrown
  // into the frame.
  static void ReportEventEntered(QVEventType eventType, const std::string& eventId);

  // Days since the player's first session, as a real number (negative for a clock set before it).
  static double DaysSinceFirstSession();
};

// The second name the live-event screens, beacons and dragon house call the milestones by; the
// event set is the same.
using AppsFlyerEvents = AttributionEvents;

}  // namespace ashvale
