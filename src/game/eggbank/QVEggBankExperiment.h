#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/experiments/NestedJsonConverter.h"

namespace ashvale {

// The egg bank's configuration: the settings' "egg_bank" object, the cached copy or the experiment
// "royal_egg_bank". Experiments deliver their variables as texts, so every field also reads from a
// text holding its JSON (see NestedJsonConverter).
struct QVEggBankExperiment {
  enum class QVEggBankItemDropEvent : std::int32_t { None = 0, DailyChest = 1, Vavu = 2 };
  enum class EggContentSlot : std::int32_t { None = 0, Unopened = 1, Decision1 = 2, Decision2 = 3, Decision3 = 4 };
  enum class SpecialSelector : std::int32_t { None = 0, Dupe = 1, Unweighted = 2, Weighted = 3, CampDupe = 4 };

  struct PricingConfig {
    bool isFlat = false;
    std::int32_t value = 0;
  };
  struct QVEggBankItemDropChanceData {
    float Chance = 0.0f;
    std::int32_t Count = 0;
  };
  struct QVEggContentData {
    std::string Type;
    std::int32_t Selector = 0;
    float Chance = 0.0f;
    bool operator==(const QVEggContentData&) const = default;
  };

  using DropChanceMap = std::map<QVEggBankItemDropEvent, std::vector<QVEggBankItemDropChanceData>>;
  using EggContentMap = std::map<EggContentSlot, std::vector<QVEggContentData>>;

  bool IsEnabled = false;
  std::int32_t Threshold = 0;
  PricingConfig Pricing;
  std::optional<DropChanceMap> DropChances;
  std::optional<EggContentMap> EggContent;
  std::string MysteryDropVariant;

  static std::string_view ToString(QVEggBankItemDropEvent event);
  static std::string_view ToString(EggContentSlot slot);
  static std::string_view ToString(SpecialSelector selector);
  // A member name (or its number); none for anything else.
  static std::optional<QVEggBankItemDropEvent> ParseDropEvent(std::string_view text);
  static std::optional<EggContentSlot> ParseSlot(std::string_view text);
  static std::optional<SpecialSelector> ParseSelector(std::string_view text);
};

// Throw nlohmann::json::exception on a value that does not read.
void from_json(const nlohmann::json& json, QVEggBankExperiment& config);
void to_json(nlohmann::json& json, const QVEggBankExperiment& config);

}  // namespace ashvale
