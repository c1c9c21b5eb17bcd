/*
 * Turns the experiment's JSON into typed prices in one pass, building the list aside so that it
 * reaches the result only after every element was read.
 */
#include "features/arcadia/ArcadiaShopExperimentData.h"

#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"

namespace ashvale {

std::optional<ArcadiaShopExperimentData> ArcadiaShopExperimentData::FromJson(const nlohmann::json& json, std::string* error) {
  const auto fail = [error](std::string why) -> std::optional<ArcadiaShopExperimentData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!json.is_object()) return fail("the shop data is not an object");
  ArcadiaShopExperimentData data;
  const auto items = json.find("items");
  // Without a list the record is still valid and Items stays none, unlike "items": [], which gives
  // a present but empty list.
  if (items == json.end() || items->is_null()) return data;
  if (!items->is_array()) return fail("\"items\" is not an array");
  std::vector<std::optional<ArcadiaShopExperimentItemData>> read;
  for (const nlohmann::json& item : *items) {
    if (!item.is_object()) {
      // Keeps the element's place: [5, {"cost": 3}] reads as two entries, none and then a price of
      // 3 with an empty save id.
      read.emplace_back();
      continue;
    }
    ArcadiaShopExperimentItemData price;
    if (const auto id = item.find("save_id"); id != item.end() && !id->is_null()) {
      if (!id->is_string()) return fail("a \"save_id\" is not a string");
      price.ItemSaveId = id->get<std::string>();
    }
    if (const auto cost = item.find("cost"); cost != item.end() && !cost->is_null()) {
      const std::optional<std::int32_t> value = JsonIntegerOf<std::int32_t>(*cost);
      if (!value) return fail("a \"cost\" " + JsonIntegerFault<std::int32_t>(*cost));
      price.Cost = *value;
    }
    read.emplace_back(std::move(price));
  }
  data.Items = std::move(read);
  return data;
}

}  // namespace ashvale
