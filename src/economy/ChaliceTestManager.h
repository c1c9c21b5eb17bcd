#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "app/IPersistencyService.h"

namespace ashvale {

// The chalice values an experiment may set; an absent member leaves the caller's default in force.
struct ChaliceTestData {
  std::optional<std::int32_t> chaliceCap;
  std::optional<std::int32_t> startingChaliceCount;
  std::optional<std::int32_t> chaliceRefreshDurationSeconds;
  std::map<std::string, std::int32_t> chaliceCostByLevelId;

  bool operator==(const ChaliceTestData&) const = default;
};

// Holds the chalice (energy) test data of the experiments: it keeps the test's JSON in the preference
// store under "sttg/chalicedata", reads it back lazily (once per instance, until new data arrives) and
// answers the wallet, the global-variables load and the level data with the test value or the caller's
// default. Text that does not parse counts as no data. The cached copy and the preference source are
// per instance: the static calls reach the instance of the game context in use, else the process one
// (ContextSlot). Main thread only.
class ChaliceTestManager {
 public:
  // The preference store the data lives in; none while no store is registered. By default the
  // registered IPersistencyService.
  using PreferenceSource = std::function<IPersistencyService*()>;
  explicit ChaliceTestManager(PreferenceSource source = nullptr) : m_source(std::move(source)) {}
  ChaliceTestManager(const ChaliceTestManager&) = delete;
  ChaliceTestManager& operator=(const ChaliceTestManager&) = delete;
  static ChaliceTestManager& Current();

  static void SetPreferenceSource(PreferenceSource source);

  // New test data from the experiments: a JSON object replaces the stored data (flushed at once) and
  // the cached copy; anything else is logged and changes nothing.
  static void SetChaliceData(const nlohmann::json& abDatumValue);
  // The test data; none when nothing (or nothing readable) is stored.
  static const std::optional<ChaliceTestData>& GetChaliceData();
  static bool HasChaliceData() { return GetChaliceData().has_value(); }

  // The value as test data when it is a JSON object whose members have the expected types; else none.
  static std::optional<ChaliceTestData> ParseData(const nlohmann::json& abTestData);
  static std::optional<std::string> Serialize(const ChaliceTestData& data);
  static std::optional<ChaliceTestData> Deserialize(std::string_view text);

  // The test's cap, else the base energy storage amount.
  static std::int32_t GetChaliceCap();
  // The test's start, else the base energy storage amount + 8.
  static std::int32_t GetChaliceStartingCount();
  // The test's seconds per chalice, else the default. A test value below 1 second is refused (logged)
  // and the default stands: it would divide the chalice timer by nothing.
  static std::int32_t GetChaliceRefreshDurationInSeconds(std::int32_t defaultDuration);
  // The test's chalice cost of exactly that level, else the default.
  static std::int32_t GetChaliceCostForLevel(std::string_view levelId, std::int32_t defaultCost);

 private:
  static IPersistencyService* Preferences();

  PreferenceSource m_source;
  std::optional<ChaliceTestData> m_cached;
  bool m_cacheRead = false;
};

}  // namespace ashvale
