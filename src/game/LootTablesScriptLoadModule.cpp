#include "game/LootTablesScriptLoadModule.h"

#include "game/LiveEventHooks.h"

#include <optional>
#include <stdexcept>

#include "app/AshvaleAppConfig.h"
#include "assets/PrefabDB.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SheetOverrideData.h"
#include "economy/LootListDefinition.h"
#include "economy/LootTable.h"
#include "economy/LootTableRollLogicOverrideList.h"
#include "economy/LootTableTest.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"

namespace ashvale {

void LootTablesScriptLoadModule::InstallLootTableServices(const GameRootLink& root) {
  LootTableServices services;
  services.isDropTestTemplate = [](std::string_view templateName) {
    const auto* definition = MatchObjectDefinition::Definitions.Find(std::string(templateName));
    return definition != nullptr && *definition && (*definition)->HasCategory(CategoryID::DropTest);
  };
  // "#LevelLoot_" tables follow the level being played through its loot prefix.
  services.currentLevelLoot = [root]() -> std::optional<std::pair<std::string, std::string>> {
    const Level* level = GamePlace(root.Get()).CurrentLevel();
    if (level == nullptr) return std::nullopt;
    const LevelData* data = level->Data();
    return std::make_pair(level->ID(), data != nullptr ? data->LevelLootPrefix : std::string());
  };
  // The live event's loot override while its level is played; every other name is itself.
  services.lootOverride = [root](std::string_view name) -> std::string {
    const GameRoot* game = root.Get();
    std::optional<std::string> overridden;
    if (game && game->LiveEvents().lootOverride) overridden = game->LiveEvents().lootOverride(name);
    return overridden ? *overridden : std::string(name);
  };
  LootTable::InstallServices(std::move(services));
}

platform::Promise LootTablesScriptLoadModule::ProtectedRun() {
  InstallLootTableServices(m_root);
  // A load of the game data replaces the tables and lists of an earlier one in this process.
  LootTable::ClearRegistry();
  LootListDefinition::Definitions.Clear();

  // 1. The tables, each row first through the sheet's override rows.
  const auto tablesSheet = PrefabDB::GetAsset<ExcelTextDataObject>(LootTable::k_DataResourceFileName);
  const std::optional<std::string> dataOverride = AshvaleAppConfig::LOOT_DATA_OVERRIDE();
  const auto overrideRows =
      SheetOverrideData::LoadOverrideData<_Data_Loot_Tables>(dataOverride ? *dataOverride : std::string());
  LootTable::RowOverride rowOverride;
  if (overrideRows) {
    rowOverride = [&overrideRows](std::string_view rowId, ExcelRowData& row) {
      SheetOverrideData::ApplyOverrideData(&*overrideRows, rowId, row);
    };
  }
  const LootDataLoadResult tables = LootTable::LoadLootTables(tablesSheet.get(), rowOverride);
  if (!tables.Ok()) throw std::runtime_error(tables.message);

  // 2. The predefined loot lists.
  const auto listsSheet = PrefabDB::GetAsset<ExcelTextDataObject>(LootListDefinition::k_DataResourceFileName);
  const LootDataLoadResult lists = LootListDefinition::LoadPredefinedBundles(listsSheet.get());
  if (!lists.Ok()) throw std::runtime_error(lists.message);

  // 3. The test override of the tables, when the setting is present (also as an empty text).
  if (const std::optional<std::string> testOverride = AshvaleAppConfig::LOOT_TABLE_OVERRIDE()) {
    LootTable::LootTables = LootTableTest(*testOverride).Apply(LootTable::LootTables);
  }

  // 4. The tables that roll by weight (the sheet is optional).
  const auto weightedSheet =
      PrefabDB::GetAsset<ExcelTextDataObject>(LootTableRollLogicOverrideList::k_DataResourceFileName);
  LootTableRollLogicOverrideList::LoadRollLogicOverrideList(weightedSheet.get());
  return platform::Promise::Resolved();
}

}  // namespace ashvale
