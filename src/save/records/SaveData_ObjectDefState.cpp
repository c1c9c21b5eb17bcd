/*
 * Moves three lists of names between memory, a versioned binary stream and a keyed sync object.
 * Write and Read depend on field order, so they must change together, while Export and Import meet
 * through the shared keys.
 */
#include "save/records/SaveData_ObjectDefState.h"

#include "save/QVSyncUtils.h"

namespace ashvale {

using OK = SyncData_ObjectDefState;

void SaveData_ObjectDefState::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_discoveredItems);
  w.Write(m_justDiscoveredItems);
  w.Write(m_everTappedForTapArrows);
}

void SaveData_ObjectDefState::Read(QVBinaryReader& r) {
  const std::int32_t v = r.ReadInt32();
  // A version below 1 leaves the record as it was. Version 1 ends after two lists, so the third is
  // read from version 2 on.
  if (v < 1) return;
  m_discoveredItems = r.ReadList<std::string>();
  m_justDiscoveredItems = r.ReadList<std::string>();
  if (v >= 2) m_everTappedForTapArrows = r.ReadList<std::string>();
}

QVSyncObject SaveData_ObjectDefState::Export() const {
  SyncData_ObjectDefState data;
  data.SetValue(OK::DiscoveredItems, QVSyncUtils::SerializeList(m_discoveredItems));
  data.SetValue(OK::JustDiscoveredItems, QVSyncUtils::SerializeList(m_justDiscoveredItems));
  data.SetValue(OK::EverTappedForTapArrows, QVSyncUtils::SerializeList(m_everTappedForTapArrows));
  return data;
}

void SaveData_ObjectDefState::Import(const QVSyncObject& syncData) {
  QVSyncObject nested;
  // A list whose key is missing keeps its present content.
  if (syncData.TryGetSyncObject(OK::DiscoveredItems, nested)) m_discoveredItems = nested.GetStrings();
  if (syncData.TryGetSyncObject(OK::JustDiscoveredItems, nested)) m_justDiscoveredItems = nested.GetStrings();
  if (syncData.TryGetSyncObject(OK::EverTappedForTapArrows, nested)) m_everTappedForTapArrows = nested.GetStrings();
}

}  // namespace ashvale
