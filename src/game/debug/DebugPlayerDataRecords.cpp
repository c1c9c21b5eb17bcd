#include "game/debug/DebugPlayerDataRecords.h"

#include <nlohmann/json.hpp>

namespace ashvale::player_data_debug {

GameMetadata GameData::GetMetadata() const {
  GameMetadata out;
  if (metadata.empty()) return out;
  const nlohmann::json parsed = nlohmann::json::parse(metadata, nullptr, false);
  if (!parsed.is_object()) return out;
  if (const auto at = parsed.find("date"); at != parsed.end() && at->is_string()) out.date = at->get<std::string>();
  if (const auto at = parsed.find("stars"); at != parsed.end() && at->is_number_integer())
    out.stars = at->get<std::int32_t>();
  if (const auto at = parsed.find("dragonPower"); at != parsed.end() && at->is_number_integer())
    out.dragonPower = at->get<std::int32_t>();
  return out;
}

}  // namespace ashvale::player_data_debug
