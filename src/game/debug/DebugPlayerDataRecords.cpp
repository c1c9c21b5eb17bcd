/*
 * Turns the metadata text of a downloaded player record into typed fields, keeping a field's
 * default wherever the text gives no usable value.
 */
#include "game/debug/DebugPlayerDataRecords.h"

#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"

namespace ashvale::player_data_debug {

GameMetadata GameData::GetMetadata() const {
  GameMetadata out;
  if (metadata.empty()) return out;
  const nlohmann::json parsed = nlohmann::json::parse(metadata, nullptr, false);
  // The parse is told not to throw, so malformed text arrives as a discarded value and leaves here
  // as well.
  if (!parsed.is_object()) return out;
  if (const auto at = parsed.find("date"); at != parsed.end() && at->is_string()) out.date = at->get<std::string>();
  if (const auto at = parsed.find("stars"); at != parsed.end())
    out.stars = JsonIntegerOf<std::int32_t>(*at).value_or(out.stars);
  if (const auto at = parsed.find("dragonPower"); at != parsed.end())
    out.dragonPower = JsonIntegerOf<std::int32_t>(*at).value_or(out.dragonPower);
  return out;
}

}  // namespace ashvale::player_data_debug
