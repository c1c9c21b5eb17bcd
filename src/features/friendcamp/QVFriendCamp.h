#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "backend/QVIndex.h"

namespace ashvale {

class MapData;
class SaveData_Level;
class SaveData_OwnedMonsters;

// A visit's data: the owner's camp level file and owned-dragons file, and the camp's map built from
// the home map with the additive maps the owner's camp needs.
class QVFriendCamp {
 public:
  static constexpr const char* kHomeMap = "Levels/Level_Home";
  static constexpr const char* kPremiumLand2Map = "Levels/Level_Home - Add PL2";
  static constexpr const char* kPremiumLand3Map = "Levels/Level_Home - Add PL3";

  // Keeps both records and builds the map (none when the home map does not load).
  QVFriendCamp(std::shared_ptr<const SaveData_Level> level, std::shared_ptr<const SaveData_OwnedMonsters> monsters);

  // The records of a visit from the JSON texts of the two files; none (reported) when a text is no
  // JSON object, is too large or does not read as its record.
  static std::shared_ptr<QVFriendCamp> FromTexts(const std::string& campText, const std::string& monstersText);

  // Whether a saved cell of the owner's board lies on the third premium land. A failed check counts
  // as none.
  bool HasItemOverPremiumLand3() const;
  // The cells whose fog tile in the third premium land's map has a fog group; none when the map
  // cannot be read.
  static std::optional<std::unordered_set<QVIndex>> LoadPremiumLand3Indices();
  // Forgets the kept cells of the third premium land (tests).
  static void ResetPremiumLand3Indices() { pl3Indices.reset(); }

  // The largest text of a visit's file that is read: a camp far beyond any played one.
  static constexpr std::size_t kMaxFileTextBytes = 8u * 1024u * 1024u;

  std::shared_ptr<const SaveData_Level> level;
  std::shared_ptr<const SaveData_OwnedMonsters> monsters;
  std::shared_ptr<const MapData> map;

 private:
  std::shared_ptr<const MapData> LoadCampMapData() const;

  static inline std::optional<std::unordered_set<QVIndex>> pl3Indices;
};

}  // namespace ashvale
