#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/notifications/NotificationExperimentData.h"

namespace ashvale {

// What the reminders are built from, read from the live game when a batch is built. Times named
// "local" are local device seconds since 1970 (their calendar date is the local date); "unix" ones
// are on the game's clock, which is the same local reading. A source left empty, or answering none,
// adds no reminder; the other builders still run.

// The chalices: how many are missing to the boosted cap, the seconds left on the refill stamp and
// the seconds per chalice.
struct ChaliceRefillState {
  int missing = 0;
  std::int64_t secondsLeftOnStamp = 0;
  std::int64_t secondsPerChalice = 0;
};

// One sleeping dragon home of the saved home camp: its definition's per-sleeper minutes
// (FloatRegister2), the number of sleepers and the sleep appointment.
struct SleepingHomeState {
  float minutesPerSleeper = 0.0f;
  int sleeperCount = 0;
  std::int64_t appointmentUnix = 0;
};

// The daily streak: the local time of its record's last login.
struct DailyStreakState {
  std::int64_t lastLoginLocal = 0;
};

// The dragon house's mayhem and its dust bunnies.
struct DragonHouseState {
  bool mayhemActive = false;
  std::int64_t mayhemSecondsRemaining = 0;
  bool bunniesWaitingToRespawn = false;
  std::int64_t secondsUntilNextBunnySpawn = 0;
};

// The dragon missions, when their feature is unlocked.
struct DragonMissionsState {
  int notifTriggerTimeH = 0;
  bool firstTimeTutorialActive = false;
  bool atMaxActiveMissions = false;
  std::int64_t secondsToClosestMissionComplete = 0;
  bool closeToMasteringAnyMission = false;
  // The last mission's start (Unix seconds); 0 when none started.
  std::int64_t lastMissionStartUnix = 0;
};

// The seasonal offers: whether an offer is active at a local time, and whether the intro dialog is
// switched on but not yet seen.
struct SeasonalOffersState {
  std::function<bool(std::int64_t local)> hasActiveOfferAt;
  bool introPending = false;
};

// The grinding beacon's daily discard stamps (Unix seconds).
struct GrindingBeaconState {
  std::int64_t lastTimeDiscardFollowedThrough = 0;
  std::int64_t lastTimeDiscardChosen = 0;
};

// The den chest event a player takes part in: its end (local) and the hour of its reminder.
struct DenChestState {
  std::int64_t eventEndLocal = 0;
  float localNotificationTime = 0.0f;
};

// The daily chests: unlocked by dragon power, whether the next chest is ready and the seconds until
// it is.
struct DailyChestState {
  bool unlockedByDragonPower = false;
  bool chestReady = false;
  std::int64_t secondsUntilUnlocked = 0;
};

struct NotificationSources {
  // The local time now; empty: the game's clock.
  std::function<std::int64_t()> localNow;
  // The experiment's record; empty: its defaults.
  std::function<NotificationExperimentData()> experiment;
  // The localised text of a term; empty: the term itself.
  std::function<std::string(const std::string& term)> localise;

  std::function<std::optional<ChaliceRefillState>()> chalices;
  // None without a saved home camp (or without its object list).
  std::function<std::optional<std::vector<SleepingHomeState>>()> dragonHomes;
  std::function<std::optional<DailyStreakState>()> dailyStreak;
  std::function<std::optional<DragonHouseState>()> dragonHouse;
  std::function<std::optional<DragonMissionsState>()> dragonMissions;
  // Whether the cloud isle's beacon is unlocked; none without the cloud isle.
  std::function<std::optional<bool>()> cloudIsleBeaconUnlocked;
  std::function<std::optional<SeasonalOffersState>()> seasonalOffers;
  // None unless the progress options are switched on.
  std::function<std::optional<GrindingBeaconState>()> grindingBeacon;
  std::function<std::optional<DenChestState>()> denChest;
  std::function<std::optional<DailyChestState>()> dailyChest;
};

}  // namespace ashvale
