/*
 * Decides whether a save object holds data and whether writing it would empty a protected file,
 * and reports the writes that would. The current state is asked of the manager passed in, so
 * nothing is stored here; refusing the write is left to the caller.
 */
#include "save/sync/ProgressLossGuard.h"

#include "core/ErrorReporting.h"
#include "platform/engine/EngineLog.h"
#include "save/sync/IQVSyncManager.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// Keys are looked up as decimal text, so key 2 is found as "2". An absent key, a value that is not
// a map, a null map and an empty map all count as no data.
bool HoldsNonEmptyObject(const QVSyncObject& object, int key) {
  const QVSyncValue* value = object.Data().Find(std::to_string(key));
  return value && value->IsMap() && value->Map() && !value->Map()->Empty();
}

}  // namespace

bool ProgressLossGuard::SyncObjectHasData(std::string_view fileId, const QVSyncObject& object) {
  if (object.IsEmpty()) return false;
  if (fileId == kOwnedMonstersFile) return HoldsNonEmptyObject(object, kMonstersKey);
  if (fileId == kCampFile) return HoldsNonEmptyObject(object, kDrawnObjectsKey);
  return true;
}

bool ProgressLossGuard::WouldLoseProgress(const IQVSyncManager& manager, const std::string& fileId,
                                          const QVSyncObject& newObject) {
  // A protected file that has no data yet may be overwritten with an empty object, since nothing
  // is lost.
  return manager.IsFileProtected(fileId) && manager.GameStateHasData(fileId) &&
         !manager.SyncObjectHasData(fileId, newObject);
}

void ProgressLossGuard::ReportCreation(const std::string& fileId) {
  platform::EngineLog::LogError("Created a save action that would clear a protected file: " + fileId);
  ErrorReporting::RecordKey("ploss_key", fileId);
  ErrorReporting::RecordException("ProgressLossException", "Created a save action that would clear a protected file",
                                  ErrorKeys{{"filename", fileId}});
  QVAnalyticsHelper::SendSaveEvent("ploss_create");
}

void ProgressLossGuard::ReportApply(const std::string& fileId) {
  ErrorReporting::RecordException("ProgressLossException", "Detected a save action that would clear a protected file",
                                  ErrorKeys{{"filename", fileId}});
  QVAnalyticsHelper::SendSaveEvent("ploss_apply");
}

}  // namespace ashvale
