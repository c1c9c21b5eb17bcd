/*
 * Adds up frame time in one process-wide counter while progress is unsaved, then has the progress
 * manager write it.
 */
#include "features/royal_pass/RoyalPassPendingSave.h"

#include "features/royal_pass/RoyalPassProgressManager.h"

namespace ashvale {
namespace {

double& Waited() {
  static double seconds = 0.0;
  return seconds;
}

}  // namespace

void RoyalPassPendingSave::OnFrame(double seconds, double interval, bool sceneEnding) {
  if (!RoyalPassProgressManager::IsDirty()) {
    // Another save may have written the progress, so the next change waits a full interval.
    Waited() = 0.0;
    return;
  }
  Waited() += seconds;
  if (Waited() < interval && !sceneEnding) return;
  Flush();
}

void RoyalPassPendingSave::Flush() {
  Waited() = 0.0;
  RoyalPassProgressManager::SaveIfDirty();
}

double RoyalPassPendingSave::PendingSeconds() { return Waited(); }

}  // namespace ashvale
