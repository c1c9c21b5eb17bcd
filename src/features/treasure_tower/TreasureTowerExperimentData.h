#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/experiments/BasicCampExperimentData.h"

namespace ashvale {

// The tower's tuning under "data".
struct TreasureTowerDataConfig {
  std::int32_t ZomblinCooldown = 3;
  std::int32_t TokensPerPlay = 1;
  std::int32_t GemCostToPlay = 20;
  std::int32_t EventDurationSecondsOverride = 0;  // 0: no override
};

// The prices of continuing and of returning to a floor, under "continueRun".
struct TreasureTowerContinueRunConfig {
  std::int32_t BaseGemCost = 10;
  float GemCostMultiplier = 2.0f;
  std::int32_t MaxGemCost = 200;
  std::int32_t ReturnMinFloor = 3;
  std::int32_t ReturnMaxFloor = 8;
  std::vector<std::int32_t> ReturnGemCosts{15, 20, 25, 30, 35, 40};
  std::vector<std::int32_t> ReturnThenContinueBaseGemCosts{15, 15, 15, 15, 15, 15};
};

// Watch-to-earn to continue, under "watchToEarn" (switched off in this game; read and kept only).
struct TreasureTowerW2EConfig {
  std::int32_t CooldownSeconds = 300;
  std::int32_t MaxFloorWatchToEarnAvailable = 9;
  std::int32_t MaxW2EPerDay = 1;
  std::string _resetTimeRaw = "00:00:00";
  std::int64_t ResetTime = 0;  // seconds of the day

  // ResetTime from the raw text; an unreadable text gives zero and an engine error line.
  void ParseResetTime(const std::function<void(const std::string&)>& engineError);
};

// The bonus draw's price on jackpot floors, under "jackpotFloor".
struct TreasureTowerJackpotFloorConfig {
  float SecondDrawUpsellModifier = 1.0f;
  std::vector<std::int32_t> SecondDrawUpsellCostOverrides;
};

// A theme forced into the rotation from a start time, under "overrideEvent".
struct TreasureTowerOverrideEventConfig {
  // The earliest date and time, in seconds on the synchronised clock's scale (0001-01-01 00:00:00).
  static constexpr std::int64_t kMinDate = -62'135'596'800;

  std::optional<std::string> OverrideEventID;
  std::optional<std::string> _overrideStartTimeRaw;
  std::int64_t OverrideStartTime = kMinDate;

  // OverrideStartTime from the raw text when it reads as a date and time; otherwise unchanged.
  void ParseOverrideData();
};

// The key-value experiment record of the tower, from the experiment's values (key -> value).
struct TreasureTowerExperimentData {
  bool Active = false;
  std::optional<TreasureTowerDataConfig> DataConfig;
  std::optional<FeatureBeaconExperiment> BeaconConfig;
  std::optional<TreasureTowerContinueRunConfig> ContinueRunConfig = TreasureTowerContinueRunConfig();
  std::optional<TreasureTowerW2EConfig> WatchToEarnConfig = TreasureTowerW2EConfig();
  std::optional<TreasureTowerJackpotFloorConfig> JackpotFloorConfig = TreasureTowerJackpotFloorConfig();
  std::optional<TreasureTowerOverrideEventConfig> OverrideEventConfig = TreasureTowerOverrideEventConfig();
  std::int32_t TokensStart = 0;
  std::int32_t TokensMax = 0;
  // No key sets the raw tag texts: both tag lists are the single tag "Generic" once processed.
  std::string _themeTagsRaw = "Generic";
  std::vector<std::string> ThemeTags;
  std::string _runTagsRaw = "Generic";
  std::vector<std::string> RunTags;

  // A new record from the values: "active" a boolean (absent: false); the six sub-records parsed
  // from their JSON (an object, or a text holding one), absent fields keeping their defaults and an
  // absent key giving none; the two token counts as integers (absent: 0). A value that does not
  // read is reported through error and read as absent.
  static TreasureTowerExperimentData Import(const nlohmann::json& values,
                                            const std::function<void(const std::string&)>& error);

  // The tags, then the watch-to-earn reset time and the override's start when present.
  void InitExperimentData(const std::function<void(const std::string&)>& engineError);
  void ProcessTags();
};

// "hh:mm[:ss]" with an optional leading "d." of days, as seconds; none for any other text.
std::optional<std::int64_t> ParseTimeSpanSeconds(const std::string& text);
// "yyyy-MM-dd[ T]HH:mm[:ss]" (or a date alone) as seconds from 1970-01-01 00:00 of the same fields,
// with no time zone applied; none for any other text or an impossible date.
std::optional<std::int64_t> ParseDateTimeSeconds(const std::string& text);

}  // namespace ashvale
