#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The records developers read a player's downloaded data into. Their own namespace keeps them apart
// from the game's data of the same names.
namespace ashvale::player_data_debug {

struct ClanUIElements {
  std::string Name;
  std::string Description;
  std::int32_t Count = 0;
  std::string Emblem;
  std::string LangTag;
  std::int32_t MinDP = 0;
  std::string PlayType;
  bool Hidden = false;
};

struct CloudSaveRow {
  std::string key;
  std::string value;
};

struct RowId {
  std::string value;
};

struct IdMappings {
  std::string nimbrelUserID;
  std::string facebookUserID;
  std::string cloudSaveGameDataId;
};

struct GameMetadata {
  std::string date;
  std::int32_t stars = 0;
  std::int32_t dragonPower = 0;
};

struct GameData {
  std::string breeds;
  std::string ChainIdToBreed;
  std::string save;
  // JSON text of a GameMetadata.
  std::string metadata;

  // Empty when the metadata is empty or not a JSON object; members of the wrong type read as unset.
  GameMetadata GetMetadata() const;
};

struct Row {
  RowId id;
  GameData gameData;
  std::string createdAt;
  std::string updatedAt;
  IdMappings idMappings;
};

}  // namespace ashvale::player_data_debug
