#include "board/Component_Constructible.h"

#include <utility>

#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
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

float Component_Constructible::TimeLeft() const {
  if (!m_saveData.HasKey(Keys::TimeLeft)) return 0.0f;
  return SyncData_Timer::Import(m_saveData.GetSyncObject(Keys::TimeLeft)).m_timeLeft;
}

std::string Component_Constructible::TargetPrefabName() const {
  return m_saveData.GetString(Keys::TargetPrefabName).value_or(std::string());
}

void Component_Constructible::AddProgress(float seconds) {
  if (m_done || seconds <= 0.0f) return;
  Timer timer(SyncData_Timer::Import(m_saveData.GetSyncObject(Keys::TimeLeft)));
  timer.Update(seconds);
  m_saveData.SetValue(Keys::TimeLeft, SyncData_Timer::Export(timer.GetSaveDataObject()));
  if (timer.TimeLeft() > 0.0f) return;
  m_done = true;
  FinishBuilding();
}

void Component_Constructible::FinishBuilding() {
  DrawnObject* site = gameObject().GetComponent<DrawnObject>();
  const std::string target = TargetPrefabName();
  if (site == nullptr || target.empty() || !site->GetMetaCell()) return;
  const MetaCell cells = *site->GetMetaCell();
  const ItemSource source = site->Source();
  site->DestroyDrawnObject(DeathReasonID::None);
  DrawnObject* building = DrawnObject::Create(target, source);
  if (building == nullptr) {
    platform::EngineLog::LogError("A finished build site could not become " + target);
    return;
  }
  building->SetRootPosition(cells.Center());
  building->OccupyMetaCell(cells);
  building->MainInitialization();
}

}  // namespace ashvale
