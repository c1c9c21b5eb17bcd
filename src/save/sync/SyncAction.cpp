/*
 * Builds the replace step through a lambda that runs the progress-loss check first and then hands
 * the base class its own copy.
 */
#include "save/sync/SyncAction.h"

#include "save/sync/ProgressLossGuard.h"
#include "save/sync/QVSyncManager.h"

namespace ashvale {

// With no manager instance the check is skipped.
SyncAction_ReplaceFile::SyncAction_ReplaceFile(const std::string& fileId, const QVSyncObject& fileData)
    : SyncAction(fileId, [&] {
        // Tested against the caller's object before it is copied.
        if (const IQVSyncManager* manager = QVSyncManager::Instance();
            manager && ProgressLossGuard::WouldLoseProgress(*manager, fileId, fileData)) {
          ProgressLossGuard::ReportCreation(fileId);
        }
        return std::make_shared<QVSyncObject>(fileData);
      }()) {}

}  // namespace ashvale
