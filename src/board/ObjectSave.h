#pragma once

#include "board/DrawnObject.h"

namespace ashvale {

// Saving and loading of board objects: the record of a live object, the restore of an object from a
// record, the objects a level file keeps, and the count of merges still needed to own an object.
// DrawnObject's calls of the same names forward here.
class ObjectSave {
 public:
  static SaveData_DrawnObject GetSaveDataObject(const DrawnObject& self);
  static void InitFromSaveData(DrawnObject& self, SaveData_DrawnObject& saveData);
  static const std::map<std::string, std::string>& RetiredEventTemplateReplacements();
  static DrawnObject* LoadFromSave_Entity(const BoardSite& site, SaveData_DrawnObject* saveData,
                                          DrawnObject::FromInstanceLoot droppedFromInstanceLoot);
  static DrawnObject::ObjectList GetSaveList(const BoardContext& context);
  static bool ShouldSaveToLevelFile(const DrawnObject& self);
  static std::vector<SaveData_DrawnObject> GetSaveDataForAllDrawnObjects(const BoardContext& context);
  static std::optional<SaveData_DrawnObject> Create_SaveData(const BoardSite& site,
                                                             const DrawnObject::DefinitionPtr_t& definition,
                                                             const ItemSource& source);
  static std::optional<SaveData_DrawnObject> Create_SaveData_BuildSite(const BoardSite& site,
                                                                       const std::shared_ptr<const BuildMenu_ItemDefinition>& buildingRow,
                                                                       const ItemSource& source);
  static int GetNumMergesRequiredToObtain(const BoardContext& context, std::string_view prefabName, int amount,
                                          DrawnObject::MergeCountStep step, const DrawnObject::MergeCountLog* log,
                                          DrawnObject::IncludeDead includeDead);
};

}  // namespace ashvale
