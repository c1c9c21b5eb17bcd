#include "game/SaveEssentialsLoadModule.h"

#include "app/PromiseUtility.h"
#include "services/QVAnalyticsHelper.h"
#include "net/Logger.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"

namespace ashvale {

platform::Promise SaveEssentialsLoadModule::ProtectedRun() {
  // The load waits for this save: it is written at once, not at the end of the load's step.
  const QVSyncManager::WriteNow now;
  return PromiseUtility::TaskToPromise(QVSaveLoad::SaveEssentials(true)).Then([](bool) {
    static Logger& s_log = Logger::Factory::Create<SaveEssentialsLoadModule>();
    s_log.Info("Finished");
  });
}

void SaveEssentialsLoadModule::SendAnalytics() {
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::save_essentials);
}

}  // namespace ashvale
