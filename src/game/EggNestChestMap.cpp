/*
 * Reads the egg sheet into a process-wide map from egg name to its nest, chest and vault, and
 * answers chest and vault lookups from it. Load fills the map, so lookups made before it find
 * nothing. A lookup goes from the egg to its set, then to the relative's template, and last to the
 * object definition of that name.
 */
#include "game/EggNestChestMap.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"

namespace ashvale {
namespace {

// A row may be shorter than the sheet is wide; a column it lacks reads as an empty name.
std::string Cell(const ExcelRowData& row, _Data_EggNestChestMap column) {
  const auto index = static_cast<std::int32_t>(column);
  return row.HasColumn(index) ? row.Data[static_cast<std::size_t>(index)].Data : std::string();
}

std::optional<PrefabRef> RefOrNone(const std::string& name) {
  if (name.empty()) return std::nullopt;
  return PrefabRef(name);
}

std::shared_ptr<const MatchObjectDefinition> DefinitionOf(const std::string& name) {
  const auto& definitions = MatchObjectDefinition::Definitions;
  // The key is checked first, so an unknown name gives null.
  return definitions.ContainsKey(name) ? definitions[name] : nullptr;
}

}  // namespace

// The references are built from the members, since the parameters have been moved from by then.
// This relies on the names being declared before the references in the class.
EggNestChestSet::EggNestChestSet(std::string egg, std::string nest, std::string chest, std::string vault)
    : EggPrefabName(std::move(egg)),
      NestPrefabName(std::move(nest)),
      EggChestPrefabName(std::move(chest)),
      NestVaultPrefabName(std::move(vault)),
      _eggPrefabRef(EggPrefabName),
      _nestPrefabRef(RefOrNone(NestPrefabName)),
      _eggChestPrefabRef(RefOrNone(EggChestPrefabName)),
      _nestVaultPrefabRef(RefOrNone(NestVaultPrefabName)) {}

UberDictionary<std::string, std::shared_ptr<EggNestChestSet>>& EggNestChestMap::Map() {
  static UberDictionary<std::string, std::shared_ptr<EggNestChestSet>> map("Map", "EggNestChestMap");
  return map;
}

EggNestChestMapLoadResult EggNestChestMap::Load() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  // Returns before the map is cleared, so a missing sheet leaves the sets of an earlier load in
  // place.
  if (!sheet) return {false, "The data sheet " + std::string(k_DataResourceFileName) + " is missing", 0};
  return Load(*sheet);
}

EggNestChestMapLoadResult EggNestChestMap::Load(const ExcelTextDataObject& sheet) {
  EggNestChestMapLoadResult result;
  auto& map = Map();
  // A new load replaces what an earlier one read.
  map.Clear();
  for (const ExcelRowData& row : sheet.Rows) {
    std::string egg = Cell(row, _Data_EggNestChestMap::Egg);
    // Rows without an egg have no key and are skipped without an error.
    if (egg.empty()) continue;
    // The sets read so far stay in the map. Rows A, B, A fail on the third with setsLoaded at 2.
    if (map.ContainsKey(egg)) {
      return {false, "The egg " + egg + " has two rows in " + std::string(k_DataResourceFileName), result.setsLoaded};
    }
    auto set = std::make_shared<EggNestChestSet>(egg, Cell(row, _Data_EggNestChestMap::Nest),
                                                 Cell(row, _Data_EggNestChestMap::Chest),
                                                 Cell(row, _Data_EggNestChestMap::Vault));
    map.Add(egg, std::move(set));
    ++result.setsLoaded;
  }
  return result;
}

std::shared_ptr<const MatchObjectDefinition> EggNestChestMap::TryGetChestDefinition(std::string_view forEgg) {
  std::shared_ptr<EggNestChestSet> set;
  // NullChest looks up the template too, so a chest that is named but has no template also ends
  // here.
  if (!Map().TryGetValue(std::string(forEgg), set) || !set || set->NullChest()) return nullptr;
  return DefinitionOf(set->EggChestPrefabName);
}

std::shared_ptr<const MatchObjectDefinition> EggNestChestMap::TryGetVaultDefinition(std::string_view forEgg) {
  std::shared_ptr<EggNestChestSet> set;
  if (!Map().TryGetValue(std::string(forEgg), set) || !set || set->NullVault()) return nullptr;
  return DefinitionOf(set->NestVaultPrefabName);
}

}  // namespace ashvale
