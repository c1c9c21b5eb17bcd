#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/ContextSlot.h"
#include "core/QuorEvent.h"
#include "game/experiments/QVExperimentConfig.h"

namespace ashvale {

class IPersistencyService;

// Where a raw experiment configuration came from. The numeric order is the merge order: a later
// source wins.
enum class ExperimentSource : std::int32_t { Vireq = 0, QUOR_AB = 1 };

// "Vireq" or "QUOR_AB".
const char* ExperimentSourceName(ExperimentSource source);

// What the experiment state holds: the configuration with its version, the raw object of each
// source, the regeneration listeners and where the preference store is found (none: the one
// registered in the service locator). One set per game context (the one in use, else the process
// one, which the game's root adopts); a new set holds the defaults. A version is never given twice
// in the process, so a reader keeping what it made of one set's data never takes it for another's.
struct QVExperimentStateData {
  QVExperimentStateData();
  explicit QVExperimentStateData(std::function<IPersistencyService*()> preferenceSource);

  std::uint64_t version;
  QVExperimentConfig data;
  std::map<ExperimentSource, nlohmann::json> rawData;
  QuorEvent<> regenerated;
  std::function<IPersistencyService*()> preferences;

  // A version no set had before.
  static std::uint64_t NextVersion();
};

// The holder of the typed experiment configuration that every feature reads (Data). The
// configuration is built from one raw JSON object per source, merged in source order on a copy;
// the raw objects of the A/B and assignment sources are cached in the preference store under
// "QVExperimentConfigCache:<source>".
//
// Bad input changes nothing: a value, cached object or merged document that does not parse or does
// not convert is refused, Data keeps the last good configuration (the defaults at first), a cache
// that does not read is removed, and the failure is recorded as "QVExperimentStateException".
// Main thread only.
class QVExperimentState {
 public:
  static constexpr const char* PERSISTENCY_KEY = "QVExperimentConfigCache";
  static constexpr const char* kExceptionName = "QVExperimentStateException";
  static constexpr const char* kErrorKey = "experiment_state_error";
  static constexpr const char* kRoyalPassLegacyKey = "RoyalPassCacheDbKey";
  static constexpr const char* kBeaconsLegacyKey = "BeaconsCacheDbKey";
  static constexpr const char* kBeaconsThresholdsLegacyKey = "BeaconsThresholdsCacheDbKey";
  // The sources whose raw object is cached, in the order they are restored.
  static constexpr std::array<ExperimentSource, 2> _persistedCache = {ExperimentSource::QUOR_AB,
                                                                      ExperimentSource::Vireq};

  // Raised after every regeneration that stored a configuration.
  static QuorEvent<>& DataRegenerated();
  // The current configuration.
  static const QVExperimentConfig& Data();
  // Moves on whenever Data is stored anew (regenerated or replaced) and differs between sets, so a
  // reader may keep what it made of Data for as long as the version holds.
  static std::uint64_t DataVersion();
  // Replaces the configuration without touching the raw sources and without raising DataRegenerated
  // (the configuration built from the saved experiments).
  static void ReplaceData(QVExperimentConfig config);

  // With no key the source's raw object becomes the value (an object); with a key the value goes
  // under that property of the source's raw object (merged into an object already there). A
  // persisted source is then written to its cache, and the data is regenerated. False (nothing
  // changed, the failure recorded) when the value is not an object where one is needed, or the
  // source's new object does not convert.
  static bool SetData(const std::optional<std::string>& key, const nlohmann::json& value, ExperimentSource source);
  // Drops the source's raw object from memory (its cache stays) and regenerates.
  static void ClearData(ExperimentSource source);
  // Merges the raw objects in source order on a copy, converts the result and stores it in Data,
  // then raises DataRegenerated. Without raw objects Data becomes the defaults. False when the
  // merged document does not convert: Data stays as it was and the failure is recorded.
  static bool RegenerateData();
  // Restores the cached raw objects (A/B first); a cache that does not read as a convertible object
  // is recorded and removed. Without a cached assignment object the legacy caches are read. Then the
  // data is regenerated.
  static void RetrievePersistedData();
  // Builds the assignment source's object from the three legacy preference keys, proves that it
  // converts, keeps and caches it; a failure is recorded. The legacy keys are removed in every case.
  static void LoadLegacyCaches();

  // "QVExperimentConfigCache:Vireq" or "QVExperimentConfigCache:QUOR_AB".
  static std::string PersistencyKey(ExperimentSource source);
  // The raw object of the source, none when it has none.
  static const nlohmann::json* RawData(ExperimentSource source);

  // Where the set in use finds the preference store; by default the one registered in the service
  // locator.
  static void SetPreferenceSource(std::function<IPersistencyService*()> source);

 private:
  static IPersistencyService* Preferences();
  static void Record(const std::string& message, const std::string& detail);
  // The object's configuration; none with the reason in `error` when it does not convert (the merge
  // of convertible objects converts too).
  static std::optional<QVExperimentConfig> Convert(const nlohmann::json& object, std::string& error);
  // RegenerateData, given the configuration of the one raw object there is when the caller has just
  // converted it: a merge of one object is that object, so it is not converted again.
  static bool RegenerateData(std::optional<QVExperimentConfig> onlyObjectConverted);
};

}  // namespace ashvale
