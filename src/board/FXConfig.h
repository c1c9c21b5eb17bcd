#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

// Where flying effects and floating texts of an effect step go.
enum class FXTargetType : std::int32_t { None = 0, POINTS_HUD = 1, WISHINGWELL = 2 };

// What an effect step's range is compared with.
enum class SwitchType : std::int32_t { Undefined = 0, ItemLevel = 1, Points = 2 };

// The kinds of scored live-event actions.
enum class EventScoreType : std::int32_t {
  None = 0,
  Default = 1,
  Merge3Base = 2,
  Merge5Base = 3,
  Merge3Goal = 4,
  Merge5Goal = 5,
};

// The value the live event computes for a scored action.
struct EventScoreResult {
  EventScoreType scoreType = EventScoreType::None;
  std::int32_t score = 0;
  std::int32_t multiplier = 0;
  std::int32_t itemLevel = 0;
};

// When an effect step applies to a score result.
struct SwitchConfig {
  SwitchType switchType = SwitchType::Undefined;
  std::int32_t minRange = 0;  // inclusive
  std::int32_t maxRange = 0;  // inclusive
  std::vector<EventScoreType> scoreTypes;

  // One of the score types is the result's and the result's points (or item level) lie in the
  // range; Undefined never matches. The multiplier is not consulted.
  bool IsMatch(const EventScoreResult& result) const;
};

// One step of an effect sequence.
struct FXConfig {
  SwitchConfig switchConfig;
  std::string fxPrefabName;            // the pooled effect template; empty: none
  std::string floatingTextPrefabName;  // used only when no pooled effect was obtained
  // "POINTS" shows the score; a text with "/" is a localisation key; other text shows as written.
  std::string message;
  float delay = 0.0f;  // 0 or less plays at once
  float moveX = 0.0f;
  float moveY = 0.0f;
  float scale = 1.0f;
  float duration = 1.0f;
  FXTargetType fxTargetType = FXTargetType::None;
  std::int32_t numTrails = 0;  // total plays of the step; copies 2..N are trails
  float trailsInterval = 0.0f;
};

// A named asset of effect steps: a JSON text {"FXConfigs": [step, ...]} whose steps carry the fields
// above by their names ("SwitchConfig": {"SwitchType", "MinRange", "MaxRange", "ScoreTypes"},
// "FxPrefabName", "FloatingTextPrefabName", "Message", "Delay", "MoveX", "MoveY", "Scale", "Duration",
// "FxTargetType", "NumTrails", "TrailsInterval"); enums by member name or number, absent fields at
// their defaults.
class FXConfigAsset {
 public:
  struct ParseResult {
    std::shared_ptr<FXConfigAsset> asset;  // none on failure
    std::string error;
  };
  [[nodiscard]] static ParseResult Parse(std::string name, std::string_view json);

  const std::string& Name() const { return m_name; }
  const std::vector<FXConfig>& FXConfigs() const { return m_configs; }
  // The steps that answer to the result, in asset order.
  std::vector<FXConfig> FindConfigs(const EventScoreResult& result) const;

  FXConfigAsset(std::string name, std::vector<FXConfig> configs)
      : m_name(std::move(name)), m_configs(std::move(configs)) {}

 private:
  std::string m_name;
  std::vector<FXConfig> m_configs;
};

}  // namespace ashvale
