#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace ashvale {

// The fixed tables of save files: the core files that a cloud upload sends first, the eight grouped
// files that are always saved together (the essential save), the files that never leave the device,
// a catalogue of file ids with the record type each holds, and every record type of the save records.
// Level files, level statistics files, bring-to-level files, "TreasureTower" and "Arcadia" are in
// none of the three file arrays.
class QVSaveLoad_Generated {
 public:
  static constexpr std::array<std::string_view, 22> coreFiles{
      "BeaconMission",   "MockCRMOfferManagementServiceData",
      "RoyalPass",       "Assignments",
      "_BringHome",      "EggBank",
      "_homeStats",      "_InnerMetrics",
      "_WorldMap",       "_ObjectDefState",
      "_playerData",     "PurchaseHistory",
      "_Settings",       "Tutorial",
      "CloudIsle",       "DragonMissions",
      "SeasonalOffers",  "RenewableCurrencies",
      "ExperimentState", "_ownedMonsters",
      "DragonBook",      "RoyalPassBeaconSave",
  };

  // In the order the essential save writes them.
  static constexpr std::array<std::string_view, 8> groupedFiles{
      "EggBank",         "_InnerMetrics", "_ObjectDefState", "_playerData",
      "PurchaseHistory", "_Settings",     "Tutorial",        "_ownedMonsters",
  };

  static constexpr std::array<std::string_view, 1> excludedFiles{"CloudState"};

  // File id and record type name, in insertion order.
  static const std::array<std::pair<std::string_view, std::string_view>, 40> fileIdTypeLookup;
  // Record type names, in insertion order.
  static const std::array<std::string_view, 101> typesIncludedInCodegen;

  static bool IsCoreFile(std::string_view fileId) { return Contains(coreFiles, fileId); }
  static bool IsGroupedFile(std::string_view fileId) { return Contains(groupedFiles, fileId); }
  static bool IsExcludedFile(std::string_view fileId) { return Contains(excludedFiles, fileId); }
  // The record type name the catalogue gives the file, none for a file it does not list.
  static std::optional<std::string_view> RecordTypeOf(std::string_view fileId);

 private:
  template <std::size_t N>
  static constexpr bool Contains(const std::array<std::string_view, N>& table, std::string_view fileId) {
    for (std::string_view entry : table)
      if (entry == fileId) return true;
    return false;
  }
};

}  // namespace ashvale
