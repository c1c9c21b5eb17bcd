/*
 * Runs the last load step as a chain of promises: launch reporting, then the wait for the first
 * scene, then the offer request and the force-update popup. Events meant to go out once per
 * install rest on markers in the preferences. The persistency and experiment services may be
 * absent, so their presence is tested before they are fetched.
 */
#include "game/LoadFinalisationModule.h"

#include <stdexcept>
#include <string>

#include "app/ForceUpdateType.h"
#include "app/IPersistencyService.h"
#include "app/PromiseUtility.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/QVNakamaCloudSave.h"
#include "core/ErrorReporting.h"
#include "core/TaskExtension.h"
#include "game/AttributionEvents.h"
#include "game/GameCloudSave.h"
#include "game/GameRoot.h"
#include "game/LiveEventHooks.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "services/QVAnalyticsHelper.h"
#include "game/experiments/QVExperimentService.h"
#include "game/experiments/VireqManager.h"
#include "ui/Modal_ForceUpdate.h"

namespace ashvale {

platform::Promise LoadFinalisationModule::ProtectedRun() {
  // The steps capture this module by pointer, so it has to stay alive until the chain has ended.
  return PromiseUtility::PromiseStarter()
      .Then([this] { return FinaliseDataLoad(); })
      .Then([this] { return WaitForFirstSceneLoad(); })
      .Then([this] { AfterFirstSceneLoad(); });
}

platform::Promise LoadFinalisationModule::FinaliseDataLoad() {
  AttributionEvents::OnLaunch();
  // The hook is called without a test because the default set gives it a body that does nothing.
  if (const GameRoot* root = GameRoot::Of(m_game)) root->LiveEvents().tryLoadEvent();
  GameCloudSave::UploadPendingAfterLoad();
  SendNoPurchaseModeOncePerInstall();
  SendDeviceInfoOncePerInstall();
  ErrorReporting::RecordLog("Load game data - End");
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::game_data_load_finish);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::game_data_load_finish);
  QVAnalyticsHelper::SendAndroidPathEvent();
  QVNakamaCloudSave::SetUploadPendingWhenDirty();
  // The experiment requests made during the load are answered now; the test experiment is asked
  // for and its answer ignored.
  if (ServiceLocator::Instance().HasService<QVExperimentService>()) {
    QVExperimentService& experiments = QVServices::GetExperimentService();
    experiments.OnGameLoaded();
    TaskExtension::FireAndForget(
        experiments.GetData(VireqManager::ExperimentIdBlankExperimentTest, ExperimentRequest::Batched));
  }
  QVAnalyticsHelper::SendSettingsEvent();
  return platform::Promise::Resolved();
}

// Without the persistency service nothing is sent and no marker is written, so a later load can
// still send the event.
void LoadFinalisationModule::SendNoPurchaseModeOncePerInstall() {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<IPersistencyService>()) return;
  IPersistencyService& preferences = QVServices::GetDB();
  if (preferences.GetBool(kNoPurchaseModeStateSentKey, false)) return;
  QVAnalyticsHelper::SendNoPurchaseModeEvent(GameRoot::NoPurchaseModeOn);
  // Written after the send and flushed at once; a marker left unflushed could be lost with the
  // process, and the next launch would send the event again.
  preferences.SetBool(kNoPurchaseModeStateSentKey, true, PreferenceFlush::Now);
}

// Follows the same steps as the no-purchase-mode event but under its own key, so either can go out
// without the other.
void LoadFinalisationModule::SendDeviceInfoOncePerInstall() {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<IPersistencyService>()) return;
  IPersistencyService& preferences = QVServices::GetDB();
  if (preferences.GetBool(kDeviceInfoSentKey, false)) return;
  QVAnalyticsHelper::SendDeviceInfoEvent();
  preferences.SetBool(kDeviceInfoSentKey, true, PreferenceFlush::Now);
}

platform::Promise LoadFinalisationModule::WaitForFirstSceneLoad() {
  // Checked before the data is reported as loaded, so that a load that cannot finish never says so.
  ILoadingGameRoot* game = m_game;
  if (game == nullptr) throw std::runtime_error("The game root is missing: nothing reports the first scene");
  // Reported before the wait starts, so the data already counts as loaded while the scene is still
  // opening. An empty callback is skipped.
  if (_onGameDataLoaded) _onGameDataLoaded(true);
  platform::PromiseTimer& timer = GetTimerAndAddToList();
  // Captures the local root pointer, not this module; the root has to outlive the wait.
  return timer.WaitUntil([game] { return game->DidFirstSceneLoad(); });
}

void LoadFinalisationModule::AfterFirstSceneLoad() {
  QVCRMOfferHelper::RequestOfferAssignment();
  Modal_ForceUpdate::TryAddToPopupQueue(ForceUpdateCheck::ShouldShowForceUpdate());
}

}  // namespace ashvale
