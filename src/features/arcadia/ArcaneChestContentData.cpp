/*
 * Turns the JSON record of arcane chest contents into typed rows and hands them out as count
 * triples. FromJson checks the shape from the outside in, and one bad row rejects the whole
 * record, so a caller gets the complete list or an error. An absent or null list still gives a
 * valid record, one without contents, and GetChestContentsAsList keeps that case apart from an
 * empty array.
 */
#include "features/arcadia/ArcaneChestContentData.h"

#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"

namespace ashvale {
namespace {

// False only when the key holds a value that JsonIntegerOf cannot turn into a 32-bit integer. An
// absent or null key counts as success and leaves out untouched, so the struct's default of 0
// stands.
bool ReadCount(const nlohmann::json& row, const char* key, std::int32_t& out) {
  const auto found = row.find(key);
  if (found == row.end() || found->is_null()) return true;
  const std::optional<std::int32_t> count = JsonIntegerOf<std::int32_t>(*found);
  if (!count) return false;
  out = *count;
  return true;
}

}  // namespace

std::optional<ArcaneChestContentExperimentData> ArcaneChestContentExperimentData::FromJson(const nlohmann::json& json,
                                                                                          std::string* error) {
  const auto fail = [error](std::string why) -> std::optional<ArcaneChestContentExperimentData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!json.is_object()) return fail("the chest contents are not an object");
  ArcaneChestContentExperimentData data;
  const auto contents = json.find("arcane_chest_contents");
  if (contents == json.end() || contents->is_null()) return data;
  if (!contents->is_array()) return fail("\"arcane_chest_contents\" is not an array");
  std::vector<ArcaneChestContentData> rows;
  for (const nlohmann::json& row : *contents) {
    if (!row.is_object()) return fail("an element of \"arcane_chest_contents\" is not an object");
    ArcaneChestContentData counts;
    if (!ReadCount(row, "common_relic_count", counts.CommonRelicCount) ||
        !ReadCount(row, "rare_relic_count", counts.RareRelicCount) ||
        !ReadCount(row, "legendary_relic_count", counts.LegendaryRelicCount))
      return fail("a relic count of \"arcane_chest_contents\" is not an integer");
    if (counts.CommonRelicCount < 0 || counts.RareRelicCount < 0 || counts.LegendaryRelicCount < 0)
      return fail("a relic count of \"arcane_chest_contents\" is negative");
    // A row's index stands for its pack level, so rows keep the array's order and none may be
    // skipped.
    rows.push_back(counts);
  }
  data.arcaneChestContents = std::move(rows);
  return data;
}

std::optional<std::vector<std::array<std::int32_t, 3>>> ArcaneChestContentExperimentData::GetChestContentsAsList() const {
  if (!arcaneChestContents) return std::nullopt;
  std::vector<std::array<std::int32_t, 3>> list;
  list.reserve(arcaneChestContents->size());
  for (const ArcaneChestContentData& row : *arcaneChestContents) list.push_back(row.GetChestContent());
  return list;
}

}  // namespace ashvale
