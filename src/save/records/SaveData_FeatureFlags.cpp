/*
 * Converts two flag dictionaries to sync objects with one member per flag and back, each import
 * replacing the whole content, and provides the single shared migration flag service.
 */
#include "save/records/SaveData_FeatureFlags.h"

namespace ashvale {

bool SaveData_FeatureFlags::TryGetFlagValue(const AFeatureFlagKey& key, bool& value) const {
  return _featureFlags.TryGetValue(key.ToString(), value);
}

QVSyncObject SaveData_FeatureFlags::Export() const {
  QVSyncObject data;
  for (const auto& [name, value] : _featureFlags) data.SetValue(name, QVSyncValue(value));
  return data;
}

void SaveData_FeatureFlags::Import(const QVSyncObject& syncData) {
  _featureFlags.Clear();
  for (const std::string& name : syncData.GetKeys()) _featureFlags.Set(name, syncData.GetBool(name));
}

bool SaveData_MigrationFlags::SetFlag(const std::string& name) {
  // Setting a flag again changes nothing and returns false, so of two calls with the same name
  // only the first reports true.
  if (_migrationFlags.ContainsKey(name)) return false;
  _migrationFlags.Set(name, true);
  return true;
}

QVSyncObject SaveData_MigrationFlags::Export() const {
  QVSyncObject data;
  for (const auto& [name, unused] : _migrationFlags) data.SetValue(name, QVSyncValue(name));
  return data;
}

void SaveData_MigrationFlags::Import(const QVSyncObject& syncData) {
  _migrationFlags.Clear();
  for (const std::string& name : syncData.GetKeys()) _migrationFlags.Set(name, true);
}

MigrationFlagService& MigrationFlagService::Instance() {
  // Constructed on the first call; every caller then shares the same live record.
  static MigrationFlagService service;
  return service;
}

}  // namespace ashvale
