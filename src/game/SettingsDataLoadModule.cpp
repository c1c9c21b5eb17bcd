#include "game/SettingsDataLoadModule.h"

#include "app/AshvaleAppConfig.h"
#include "app/QVServices.h"
#include "game/Game.h"
#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise SettingsDataLoadModule::ProtectedRun() {
  // The save engine is not in this build: no settings record is found, so the settings keep their
  // defaults.
  LogNotInThisBuild(ModuleName(), "loading the saved settings record (local save engine)");
  if (!AshvaleAppConfig::DRAGON_PAUSE_ENABLED()) Game::CampAutonomyOn = true;

  IPersistencyService& preferences = QVServices::GetDB();
  if (!preferences.GetBool(k_performanceResetDoneKey, false)) {
    preferences.SetBool(k_performanceResetDoneKey, true, PreferenceFlush::Now);
    LogNotInThisBuild(ModuleName(), "the low performance mode of the performance reset (battery dialog)");
  }
  LogNotInThisBuild(ModuleName(), "applying the frame rate of the performance mode (battery dialog)");
  return platform::Promise::Resolved();
}

}  // namespace ashvale
