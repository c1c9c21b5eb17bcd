/*
 * Saves a single optional text under one key or behind a format number in a stream.
 */
#include "board/data/SaveData_ObjectLabelComponent.h"

namespace ashvale {

QVSyncObject SaveData_ObjectLabelComponent::Export() const {
  SyncData_ObjectLabelComponent data;
  data.SetValue(LabelText, m_labelText);
  return data;
}

void SaveData_ObjectLabelComponent::Import(const QVSyncObject& syncData) {
  m_labelText = syncData.GetString(LabelText);
}

void SaveData_ObjectLabelComponent::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_labelText.value_or(std::string()));
}

void SaveData_ObjectLabelComponent::Read(QVBinaryReader& r) {
  // Clearing first means a format of 0 or below leaves no label from earlier use of the object.
  m_labelText.reset();
  if (r.ReadInt32() > 0) m_labelText = r.ReadString();
}

}  // namespace ashvale
