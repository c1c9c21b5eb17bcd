/*
 * Ends the load by switching objects back on and, in a separate analytics step, reporting it and
 * marking the loader as done.
 */
#include "game/PostLoadCleanupModule.h"

#include "services/QVAnalyticsHelper.h"

namespace ashvale {

platform::Promise PostLoadCleanupModule::ProtectedRun() {
  for (const auto& entry : _enableAfterLoading) {
    // An entry whose handle gives no object is skipped.
    if (platform::GameObject* object = entry.Get()) object->SetActive(true);
  }
  return platform::Promise::Resolved();
}

void PostLoadCleanupModule::SendAnalytics() {
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::all_data_loaded);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::all_data_loaded);
  // Comes last, so both events are already sent if the loader screen is missing.
  RequireLoaderScreen().SetGameLoaderState(ashvale::GameLoaderState::Done);
}

}  // namespace ashvale
