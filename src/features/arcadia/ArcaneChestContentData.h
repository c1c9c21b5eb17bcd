#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ashvale {

// The relics one arcane chest level gives, per rarity.
struct ArcaneChestContentData {
  std::int32_t CommonRelicCount = 0;     // "common_relic_count"
  std::int32_t RareRelicCount = 0;       // "rare_relic_count"
  std::int32_t LegendaryRelicCount = 0;  // "legendary_relic_count"

  // The counts in the order common, rare, legendary.
  std::array<std::int32_t, 3> GetChestContent() const { return {CommonRelicCount, RareRelicCount, LegendaryRelicCount}; }
};

// The experiment's chest contents: element i gives pack level i + 1.
struct ArcaneChestContentExperimentData {
  std::optional<std::vector<ArcaneChestContentData>> arcaneChestContents;  // "arcane_chest_contents"

  // Reads the record; none (with the reason in error) when the JSON is not an object of that shape.
  static std::optional<ArcaneChestContentExperimentData> FromJson(const nlohmann::json& json, std::string* error = nullptr);
  // The count triples in order; none when the member is missing.
  std::optional<std::vector<std::array<std::int32_t, 3>>> GetChestContentsAsList() const;
};

}  // namespace ashvale
