#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/EventHandlerList.h"
#include "features/denchest/DenChestServices.h"
#include "features/denchest/DenChestContextState.h"

namespace ashvale {

class Logger;

enum class DenChestConfigStatus : std::int32_t {
  WaitingToFetchConfig = 0,
  FetchingConfig = 1,
  ConfigLoaded = 2,
  Error = 3,
  Disabled = 4,
  Cleared = 5,
  NoEvent = 6,
  NoGroup = 7,
};
const char* DenChestConfigStatusName(DenChestConfigStatus status);

// The running den chest event's configuration: read from the experiment record, registered with
// the server before it counts as loaded, and a status the rest of the den chest watches. Holds the
// last loaded thresholds in the preferences so a finished event's chest can still be worked out
// after a restart. A static facade over the den chest in use (DenChestContextState). Main thread only.
class DenChestConfigManager {
 public:
  static constexpr double MINIMUM_SECONDS_TO_REFETCH = 20.0;
  static constexpr std::int32_t NO_THRESHOLD = 2147483647;

  using StatusEvent = EventHandlerList<DenChestConfigStatus>;
  // Told of every status change, on the den chest in use (DenChestContextState).
  static StatusEvent& OnConfigStatusChanged() { return DenChestContextState::Current().ConfigStatusChanged(); }

  // The game's services, on the den chest in use.
  static void InstallServices(DenChestServices services);
  static const DenChestServices& Services();

  // Subscribes, tries a fetch (nothing: the status is still Disabled) and enables: the first fetch
  // follows the next experiment update.
  static void Init();
  static void Subscribe();
  static void Unsubscribe();
  static void OnVireqUpdated();
  static void Enable();
  static void TryFetchConfig();

  static bool IsFeatureAvailable();
  static bool IsConfigNeeded();
  static bool IsConfigDisabled();
  static bool IsConfigLoading();
  static bool IsConfigLoaded();
  static DenChestConfigStatus GetStatus();
  static const DenChestExperimentData* GetCurrentEventData();
  static void SetData(std::optional<DenChestExperimentData> data);
  static void SetStatus(DenChestConfigStatus status);
  static void ClearConfig();

  // The held event's id; empty without one.
  static std::string GetCurrentEventId();
  // The held event's thresholds, else the cached ones; none without either.
  static std::optional<std::vector<std::int32_t>> GetDenChestThresholds();
  static std::optional<std::vector<std::int32_t>> GetCachedDenChestThresholds();
  static std::int32_t GetEligibilityThreshold();
  // Unix seconds; 0 (the epoch) without a held configuration.
  static std::int64_t GetDenChestEventStartDateTime();
  static std::int64_t GetDenChestEventEndDateTime();

  // A re-fetch of the experiment assignments and then of the configuration; refused within 20
  // seconds of the last one unless the held event has ended.
  static void ReFetchDenChestConfig();

  // Run after every finished fetch, before the listeners hear the status again (the event
  // manager's schedule of the start and end checks).
  static void SetConfigLoadedHandler(std::function<void()> handler);

  static Logger& _log();

 private:
  static void FetchConfigAsync();
  static void OnFetchedConfig(std::optional<DenChestExperimentData> data);
  static void FinalizeConfig(DenChestConfigStatus status, std::optional<DenChestExperimentData> data);
  static void CacheDenChestThresholds();
};

}  // namespace ashvale
