#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ashvale {

// One price of the realm's shop: the catalogue row's save id and its new base cost.
struct ArcadiaShopExperimentItemData {
  std::string ItemSaveId;  // "save_id"
  std::int32_t Cost = 0;   // "cost"
};

// The experiment's prices of the realm's shop.
struct ArcadiaShopExperimentData {
  // "items"; an element that is not an object stands as none.
  std::optional<std::vector<std::optional<ArcadiaShopExperimentItemData>>> Items;

  // Reads the record; none (with the reason in error) when it is not an object of that shape.
  static std::optional<ArcadiaShopExperimentData> FromJson(const nlohmann::json& json, std::string* error = nullptr);
};

}  // namespace ashvale
