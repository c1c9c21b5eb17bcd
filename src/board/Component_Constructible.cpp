#include "board/Component_Constructible.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/Timer.h"
#include "save/SyncData_Timer.h"

namespace ashvale {

void Component_Constructible::Init(const BuildMenu_ItemDefinition& buildMenuData) {
  const Timer timeLeft(buildMenuData.BuildTimeInSeconds());
  QVSyncObject record;
  if (buildMenuData.ObjectDef) record.SetValue(Keys::TargetPrefabName, buildMenuData.ObjectDef->PrefabName);
  record.SetValue(Keys::TimeLeft, SyncData_Timer::Export(timeLeft.GetSaveDataObject()));
  record.SetValue(Keys::SpeedUpCost, buildMenuData.SpeedUpCost);
  m_saveData = std::move(record);
}

}  // namespace ashvale
