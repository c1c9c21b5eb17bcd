// The saved objects step of building a board from map and save record.

#include <exception>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardSceneUtils.h"
#include "board/CloudDungeon.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/GlobalsSceneUtils.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

void Board::LoadFromSave_EntitiesLayer() {
  if (!m_loadSource) return;
  // Dragon homes first: a dragon restored asleep or relaxing enters the home its record names, so
  // that home must already stand and have named its guests.
  std::vector<const SaveData_DrawnObject*> order;
  order.reserve(m_loadSource->objects.size());
  for (const SaveData_DrawnObject& saved : m_loadSource->objects)
    if (saved.m_exists_monsterHome) order.push_back(&saved);
  for (const SaveData_DrawnObject& saved : m_loadSource->objects)
    if (!saved.m_exists_monsterHome) order.push_back(&saved);
  for (const SaveData_DrawnObject* savedRecord : order) {
    const SaveData_DrawnObject& saved = *savedRecord;
    // The load writes corrections back into the record; the level's own copy stays as it was read.
    SaveData_DrawnObject record = saved;
    try {
      LoadFromSave_EntitiesLayer_SingleEntity(record);
    } catch (const std::exception& error) {
      const auto definition = record._definition;
      ErrorReporting::RecordException(
          error,
          "ERROR Initializing object from save data. The data loaded fine from the save file, but creating "
          "the object failed: " +
              (definition ? definition->PrefabName : record.m_prefabName.value_or(std::string())));
    }
  }
  for (const SaveData_DrawnObject& owned : m_loadSource->ownedMonsters) {
    if (!owned.IsValid()) continue;
    SaveData_DrawnObject record = owned;
    // One dragon that cannot be made must not stop the level: it is reported and the rest load.
    try {
      DrawnObject* dragon = DrawnObject::LoadFromSave_Entity(*this, &record, DrawnObject::FromInstanceLoot::No);
      if (dragon) dragon->MoveOffGridObjInBoundsIfNeeded();
    } catch (const std::exception& error) {
      ErrorReporting::RecordException(error, "ERROR Initializing an owned dragon from save data: " +
                                                 record.m_prefabName.value_or(std::string()) + " (guid " +
                                                 std::to_string(record.m_guid) + ")");
    }
  }
  if (DEBUG::PrintSaveLoadMessages)
    platform::EngineLog::Log("Entities Data Loaded from: " + m_loadSource->saveFileName);
}

void Board::LoadFromSave_EntitiesLayer_SingleEntity(SaveData_DrawnObject& saveData) {
  // The definition, when the template is still known (a missing one is logged; the factory keeps such
  // a record in a loot orb).
  const std::shared_ptr<const MatchObjectDefinition> definition = saveData.Definition();
  if (definition) saveData.m_position = BoardSceneUtils::WideLevelBoundsCheck(this, *definition, saveData.m_position);
  const std::int32_t width = definition ? definition->WidthInTiles : saveData.m_widthInTiles;
  const std::int32_t height = definition ? definition->HeightInTiles : saveData.m_heightInTiles;

  if (width > 0 && height > 0) {
    const std::optional<MetaCell> metaCell =
        GetMetaCell_CenteredOn(saveData.m_position.x, saveData.m_position.y, width, height, ErrorIfOverNullCell::No);
    Cell* anchor = metaCell ? metaCell->Anchor() : nullptr;
    if (anchor && definition && m_mapData && m_mapData->Keyholes.At(anchor->XIndex(), anchor->YIndex()) &&
        !anchor->IsUnlocked && anchor->KeyObjectDefinition &&
        (anchor->KeyObjectDefinition == definition ||
         (!definition->m_locKey_Name.empty() &&
          anchor->KeyObjectDefinition->m_locKey_Name == definition->m_locKey_Name))) {
      // The key still stands in its locked keyhole as a silhouette.
      CloudDungeon::MakeCellKeyhole(*metaCell, anchor->KeyedFogGroupId, definition);
      return;
    }
  } else {
    ErrorReporting::RecordException("UnknownObjectInSave", "We are trying to load an object without its size/data",
                                    {{"prefab_name", saveData.m_prefabName.value_or(std::string())}});
  }
  DrawnObject::LoadFromSave_Entity(*this, &saveData, DrawnObject::FromInstanceLoot::No);
}

}  // namespace ashvale
