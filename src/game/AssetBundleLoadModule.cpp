/*
 * Loads the core bundles through a chain of callbacks that ends only in success. RunAttempt asks
 * the bundle service, OnAttemptEnded either resolves m_done or passes to StartLoadingRetries, and
 * that either waits and tries again or picks a fallback by numRound. Each fallback resets numTries
 * and numRound before the next attempt, so these two fields hold the whole retry state. Callbacks
 * that may outlive the module hold a weak copy of m_self and lock it before they touch the module.
 */
#include "game/AssetBundleLoadModule.h"

#include <utility>

#include "app/IAssetBundleService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetCacheFlushUtility.h"
#include "assets/AssetMap.h"
#include "assets/PrefabDB.h"
#include "assets/QVAssetBundleServiceUtility.h"
#include "core/ErrorReporting.h"
#include "game/AssetMapLoadModule.h"
#include "services/QVAnalyticsHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr const char* kOfflineTitleTerm = "Script/Tech_Offline_Error_Title";
constexpr const char* kOfflineBodyTerm = "Script/Tech_Offline_Error_Body";
constexpr const char* kOfflineButtonTerm = "Script/UI_Confirm_OK";

void ReportCoreFail(const char* message) {
  ErrorReporting::RecordException("AssetBundleCoreFail", message);
  QVAssetBundleServiceUtility::Logger().LogError(message);
}

}  // namespace

AssetBundleLoadModule::~AssetBundleLoadModule() = default;

bool AssetBundleLoadModule::IsContentNetworkReachable() {
  // No running engine counts as unreachable, so the caller then keeps the cache.
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || engine->application().internetReachability == platform::NetworkReachability::NotReachable)
    return false;
  return AssetBundleUtility::DownloadEnabledByProject();
}

platform::PromiseTimer& AssetBundleLoadModule::Timer() {
  // One timer for every wait of the module, so a long run of retries does not pile up timers.
  if (!m_timer) m_timer = &GetTimerAndAddToList();
  return *m_timer;
}

// The steps passed as next capture a bare this, so the lock has to succeed before next runs; a
// wait that ends after the module's destruction does nothing.
void AssetBundleLoadModule::After(double seconds, std::function<void()> next) {
  std::weak_ptr<AssetBundleLoadModule*> self = m_self;
  Timer().WaitFor(seconds).Then([self, next = std::move(next)] {
    if (self.lock()) next();
  });
}

void AssetBundleLoadModule::AfterAssetMapLoaded(std::function<void()> next) {
  std::weak_ptr<AssetBundleLoadModule*> self = m_self;
  // The null debug text becomes an empty function, which CheckAssetBundleState tests before each
  // call.
  AssetMapLoadModule::CheckAssetBundleState(nullptr, Timer()).Then([self, next = std::move(next)] {
    if (self.lock()) next();
  });
}

platform::Promise AssetBundleLoadModule::ProtectedRun() {
  (void)QVServices::GetAssetBundleService();  // throws (failing the load) when there is none
  // The promise is set before the first attempt because that attempt may end at once, and
  // OnAttemptEnded resolves m_done.
  m_done = platform::Promise();
  RunAttempt();
  return m_done;
}

void AssetBundleLoadModule::RunAttempt() {
  AssetCacheFlushUtility::TryForceAssetFlush();
  // A service missing at this point counts as a failed try and uses up one of numTries, whereas
  // ProtectedRun fails the load for it.
  if (!ServiceLocator::Instance().HasService<IAssetBundleService>()) {
    OnAttemptEnded(false);
    return;
  }
  auto& service = QVServices::GetAssetBundleService();
  std::weak_ptr<AssetBundleLoadModule*> self = m_self;
  service.LoadAssetBundlesAsync(
      PrefabDB::CoreAssetBundleNames(),
      [self](const AssetBundleProgressEventData& data) {
        const auto module = self.lock();
        if (!module) return;
        (*module)->NormalisedLoadProgress = data.progress;
        (*module)->UpdateLoadBar();
      },
      [self](const AssetBundleMap&, const std::optional<std::string>& error) {
        // An error that is present but empty counts as success.
        const bool loaded = !error || error->empty();
        if (!loaded) {
          ErrorReporting::RecordException("CoreBundleFail", "Failed to load core asset bundles",
                                          ErrorKeys{{"error_detail", *error}});
        }
        // The failure above is recorded even when the module has gone; only the retry logic needs
        // it alive.
        if (const auto module = self.lock()) (*module)->OnAttemptEnded(loaded);
      },
      BundlePriority::High);
}

void AssetBundleLoadModule::OnAttemptEnded(bool loaded) {
  if (loaded) {
    m_done.Resolve();
    return;
  }
  StartLoadingRetries();
}

// Counts the failed try first, then decides. Starting from 3, the first failure leaves 2 and the
// second leaves 1, each followed by a new try after the wait; the third leaves 0 and starts the
// fallback of the current round.
void AssetBundleLoadModule::StartLoadingRetries() {
  numTries -= 1;
  if (numTries >= 1) {
    After(kRetryWaitSeconds, [this] { RunAttempt(); });
    return;
  }
  if (numRound == 0) {
    FallBackFromStageZero();
  } else if (numRound == 1) {
    FallBackFromStageOne();
  } else {
    FallBackFromStageTwo();
  }
}

void AssetBundleLoadModule::FallBackFromStageZero() {
  ReportCoreFail(kStageZeroFailText);
  // Downloads stay forced off through the whole next round as well; only the last fallback lifts
  // this.
  AssetBundleUtility::ForceDisableDownloads(true);
  AssetMap::Reload();
  // The counters change only once the map is ready, just before the attempt that uses them.
  AfterAssetMapLoaded([this] {
    numTries = kTriesPerStage;
    numRound = 1;
    RunAttempt();
  });
}

void AssetBundleLoadModule::FallBackFromStageOne() {
  ReportCoreFail(kStageOneFailText);
  // One wait comes before the cache is cleared and another before the map is reloaded, so this
  // stage takes at least two seconds before its next try.
  After(kClearCacheWaitSeconds, [this] {
    if (IsContentNetworkReachable()) {
      AssetBundleUtility::ClearCache(true);
    } else {
      // What is cached may be all there is: nothing could be downloaded again.
      QVAssetBundleServiceUtility::Logger().LogWarning(
          "Not clearing the asset bundle cache: the content network cannot be reached");
    }
    After(kClearCacheWaitSeconds, [this] {
      AssetMap::Reload();
      AfterAssetMapLoaded([this] {
        numTries = kTriesPerStage;
        numRound = 2;
        RunAttempt();
      });
    });
  });
}

void AssetBundleLoadModule::FallBackFromStageTwo() {
  ReportCoreFail(kStageTwoFailText);
  After(kStartOverWaitSeconds, [this] {
    // Round 0 begins again with downloads allowed, as on the first run, so a further series of
    // failures walks through the same stages.
    AssetBundleUtility::ForceDisableDownloads(false);
    numTries = kTriesPerStage;
    numRound = 0;
    // A whole cycle has failed: the next try waits for the player instead of running on unseen.
    ShowOfflineDialogThen([this] { StartLoadingRetries(); });
  });
}

// Runs next once the player has answered. Without an engine or the dialog's template nobody could
// answer, so next runs at once and the load cannot get stuck here.
void AssetBundleLoadModule::ShowOfflineDialogThen(std::function<void()> next) {
  const platform::Engine* engine = platform::Engine::Current();
  if (!engine || !engine->HasTemplate(ModalGeneric1ButtonDefinition::kPrefabName)) {
    platform::EngineLog::LogWarning("No offline dialog to show; trying the core asset bundles again");
    next();
    return;
  }
  m_waitingForPlayer = true;
  std::weak_ptr<AssetBundleLoadModule*> self = m_self;
  auto definition = ModalGeneric1ButtonDefinition::Presets::Simple1Button(
      ScriptLocalization::Get(kOfflineTitleTerm), ScriptLocalization::Get(kOfflineBodyTerm),
      ScriptLocalization::Get(kOfflineButtonTerm), true,
      [self, next = std::move(next)] {
        // The dialog can outlive the module; its button then does nothing.
        const auto module = self.lock();
        if (!module) return;
        (*module)->m_waitingForPlayer = false;
        // Taken up at the module's next tick, not inside the dialog's teardown.
        (*module)->After(0.0, next);
      },
      nullptr);
  // Closing it is what lets the load go on, so it stays until the player answers.
  definition->CloseWithExternalTap = false;
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

void AssetBundleLoadModule::SendAnalytics() {
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::asset_bundles_loaded);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::asset_bundles_loaded);
}

}  // namespace ashvale
