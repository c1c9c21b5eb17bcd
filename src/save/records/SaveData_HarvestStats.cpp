/*
 * Saves the user and automatic harvest order counts as two nested sync objects.
 */
#include "save/records/SaveData_HarvestStats.h"

namespace ashvale {
namespace {

QVSyncObject ExportCounts(const SaveData_HarvestStats::Counts& counts) {
  QVSyncObject data;
  // The kind itself is the key, unlike the numbered keys of the outer object.
  for (const auto& [kind, count] : counts) data.SetValue(kind, count);
  return data;
}

SaveData_HarvestStats::Counts ImportCounts(const QVSyncObject& data) {
  SaveData_HarvestStats::Counts counts;
  // The order of the counts after an import is the one GetKeys returns.
  for (const std::string& kind : data.GetKeys()) counts.emplace_back(kind, data.GetInt(kind));
  return counts;
}

}  // namespace

QVSyncObject SaveData_HarvestStats::Export() const {
  SyncData_HarvestStats data;
  // A dictionary that is none leaves no key, so a fresh record importing this data ends up with an
  // empty one, not none.
  if (HarvestOrdersUser) data.SetValue(SyncData_HarvestStats::OrdersUser, ExportCounts(*HarvestOrdersUser));
  if (HarvestOrdersAuto) data.SetValue(SyncData_HarvestStats::OrdersAuto, ExportCounts(*HarvestOrdersAuto));
  return data;
}

void SaveData_HarvestStats::Import(const QVSyncObject& syncData) {
  if (syncData.ContainsKey(SyncData_HarvestStats::OrdersUser))
    HarvestOrdersUser = ImportCounts(syncData.GetSyncObject(SyncData_HarvestStats::OrdersUser));
  if (syncData.ContainsKey(SyncData_HarvestStats::OrdersAuto))
    HarvestOrdersAuto = ImportCounts(syncData.GetSyncObject(SyncData_HarvestStats::OrdersAuto));
}

}  // namespace ashvale
