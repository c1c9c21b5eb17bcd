/*
 * Copies the gift's collected mark and gem count into a keyed sync object and back, with the same
 * keys both ways.
 */
#include "backend/cloud/SaveData_CloudSaveGift.h"

namespace ashvale {

using K = SyncData_CloudSaveGift;

QVSyncObject SaveData_CloudSaveGift::Export() const {
  QVSyncObject data;
  data.SetValue(K::Collected, QVSyncValue(collected));
  data.SetValue(K::Gems, QVSyncValue(gems));
  return data;
}

void SaveData_CloudSaveGift::Import(const QVSyncObject& syncData) {
  collected = syncData.GetBool(K::Collected);
  gems = syncData.GetInt(K::Gems);
}

}  // namespace ashvale
