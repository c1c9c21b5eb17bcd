#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/treasure_tower/TreasureTowerConfig.h"

namespace ashvale {

class ExcelTextDataObject;

// The tower's five sheets, read by column position in the order floors, top floors, runs, themes,
// buckets (runs name top floors). A missing sheet is passed over without a message; a row with an
// empty first column is skipped; a bad row, slot or field is logged and dropped or defaulted, and
// loading never stops. Each loader clears its own store first.
class TreasureTowerData {
 public:
  static constexpr const char* kDataSheetRuns = "_Data_TreasureTower_Runs";
  static constexpr const char* kDataSheetFloors = "_Data_TreasureTower_Floors";
  static constexpr const char* kDataSheetTopFloors = "_Data_TreasureTower_TopFloors";
  static constexpr const char* kDataSheetThemes = "_Data_TreasureTower_Themes";
  static constexpr const char* kDataSheetBuckets = "_Data_TreasureTower_Buckets";

  struct Sources {
    // The sheet of that name, or none.
    std::function<std::shared_ptr<const ExcelTextDataObject>(std::string_view name)> sheet;
    // The name is a known object definition.
    std::function<bool(const std::string& name)> isKnownDefinition;
    // One error line of the tower's logger.
    std::function<void(const std::string& line)> error;
  };

  explicit TreasureTowerData(Sources sources) : m_sources(std::move(sources)) {}

  void LoadConfig();
  void LoadFloorConfigs();
  void LoadTopFloorConfigs();
  void LoadRunConfigs();
  void LoadThemeConfigs();
  void LoadBucketConfigs();

  // At least one run, one theme and one floor.
  bool HasConfigDataLoaded() const;

  // A slot from its cells, or none for an empty or unusable slot (see the loader's rules).
  std::optional<TreasureTowerRewardSlotConfig> CreateRewardSlotConfig(const std::string& floorId, std::int32_t slotNumber,
                                                                      const std::optional<std::string>& rarityText,
                                                                      const std::optional<std::string>& rewardName,
                                                                      std::int32_t amount) const;

  using FloorMap = std::map<std::string, std::shared_ptr<const TreasureTowerFloorConfig>, std::less<>>;
  using TopFloorMap = std::map<std::string, std::shared_ptr<const TreasureTowerTopFloorConfig>, std::less<>>;
  using RunMap = std::map<std::string, std::shared_ptr<const TreasureTowerRunConfig>, std::less<>>;
  using ThemeMap = std::map<std::string, std::shared_ptr<const TreasureTowerThemeConfig>, std::less<>>;

  const FloorMap& Floors() const { return m_floors; }
  const TopFloorMap& TopFloors() const { return m_topFloors; }
  const RunMap& Runs() const { return m_runs; }
  const ThemeMap& Themes() const { return m_themes; }
  // Theme ids in rotation order (by OrderID, smallest first).
  const std::vector<std::string>& ThemeOrder() const { return m_themeOrder; }
  // Buckets by MinCampScore, smallest first.
  const std::vector<TreasureTowerBucketConfig>& Buckets() const { return m_buckets; }
  // The first run marked FTUE in sheet order of the first load (kept by later loads); none when none.
  const std::shared_ptr<const TreasureTowerRunConfig>& FtueRunConfig() const { return m_ftueRunConfig; }

  const TreasureTowerFloorConfig* Floor(std::string_view id) const;
  const TreasureTowerRunConfig* Run(std::string_view id) const;
  const TreasureTowerThemeConfig* Theme(std::string_view id) const;

 private:
  std::shared_ptr<const ExcelTextDataObject> Sheet(std::string_view name) const;
  void Error(const std::string& line) const {
    if (m_sources.error) m_sources.error(line);
  }

  Sources m_sources;
  FloorMap m_floors;
  TopFloorMap m_topFloors;
  RunMap m_runs;
  ThemeMap m_themes;
  std::vector<std::string> m_themeOrder;
  std::vector<TreasureTowerBucketConfig> m_buckets;
  std::shared_ptr<const TreasureTowerRunConfig> m_ftueRunConfig;
};

}  // namespace ashvale
