/*
 * Reacts to system events: some start loads, others schedule, cancel or carry out the unload of
 * the main bundle. A batch marks both bundles as loading, asks the service for those not loaded
 * yet, and lets each answer clear its mark; when no mark is left, the batch closes and the
 * download-end event is raised. That event says the answers are in, not that the bundles loaded.
 * An unload that overtakes a load is noted, so that the late error is logged and not reported.
 */
#include "features/arcadia/ArcadiaBundleManager.h"

#include <algorithm>
#include <utility>

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundleUtility.h"
#include "core/BoxedValue.h"
#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "game/Game.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

IAssetBundleService* LocatedBundles() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IAssetBundleService>() ? &locator.GetService<IAssetBundleService>() : nullptr;
}

// The set of the game context in use, else the process one.
ArcadiaBundleManager::Services& InstalledServices() {
  return ContextSlot<ArcadiaBundleManager::Services>::Current();
}

// Fills just the empty members, so functions set by a caller stay. The defaults look up the
// service or the game at each call and keep no pointer to it.
ArcadiaBundleManager::Services Completed(ArcadiaBundleManager::Services services) {
  if (!services.isLoaded)
    services.isLoaded = [](const std::string& bundle) {
      const IAssetBundleService* bundles = LocatedBundles();
      return bundles && bundles->IsAssetBundleLoaded(bundle);
    };
  if (!services.load)
    services.load = [](const std::string& bundle, BundlePriority priority, ArcadiaBundleManager::LoadDone done) {
      IAssetBundleService* bundles = LocatedBundles();
      if (!bundles) return done(std::string("there is no asset bundle service"));
      bundles->LoadAssetBundleAsync(
          bundle, nullptr,
          [done = std::move(done)](const AssetBundleMap& loaded, const std::optional<std::string>& error) {
            // An empty error text counts as no error. An empty result is given a text of its own,
            // since callers see a failure only through the text.
            if (error && !error->empty()) return done(*error);
            if (loaded.empty()) return done(std::string("no bundle came back"));
            done(std::nullopt);
          },
          priority);
    };
  if (!services.unload)
    services.unload = [](const std::string& bundle) {
      if (IAssetBundleService* bundles = LocatedBundles()) bundles->UnloadAssetBundle(bundle, UnloadAssets::Yes);
    };
  if (!services.isCached)
    services.isCached = [](const std::string& bundle) { return AssetBundleUtility::IsAssetBundleCached(bundle); };
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaBundleManager::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  return services;
}

template <void (ArcadiaBundleManager::*Handler)(ArcadiaBundleManager::Bus::SystemEvent)>
ArcadiaBundleManager::Bus::SystemEventListener Listener(ArcadiaBundleManager* manager) {
  return ArcadiaBundleManager::Bus::SystemEventListener::Bind<Handler>(manager);
}

}  // namespace

const ArcadiaBundleManager::Services& ArcadiaBundleManager::GetServices() {
  Services& services = InstalledServices();
  if (!services.isLoaded || !services.load || !services.unload || !services.isCached || !services.eventBus)
    services = Completed(std::move(services));
  return services;
}

void ArcadiaBundleManager::OnInit() {
  for (const std::string& bundle : _assetBundles) _isPreloadingStatusDict[bundle] = false;
  _didBundleDownloadStart = false;
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus) Subscribe(*m_subscribedBus, true);
}

void ArcadiaBundleManager::OnDispose() {
  // Unsubscribes only while the services still give the same queue. After a change the stored
  // pointer is compared but not followed, because that queue may be gone.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus) Subscribe(*m_subscribedBus, false);
  m_subscribedBus = nullptr;
  StopPendingUnload();
}

void ArcadiaBundleManager::Subscribe(Bus& bus, bool on) {
  const std::pair<SystemEventType, Bus::SystemEventListener> handlers[] = {
      {SystemEventType::VireqUpdated, Listener<&ArcadiaBundleManager::OnVireqUpdated>(this)},
      {SystemEventType::OnArcadiaSaveDataLoaded, Listener<&ArcadiaBundleManager::OnSaveDataLoaded>(this)},
      {SystemEventType::DragonPowerIncreased, Listener<&ArcadiaBundleManager::OnDragonPowerIncreased>(this)},
      {SystemEventType::LevelLoaded, Listener<&ArcadiaBundleManager::OnLevelLoaded>(this)},
      {SystemEventType::OnArcadiaEntryPopupOpened, Listener<&ArcadiaBundleManager::OnEntryPopupOpened>(this)},
      {SystemEventType::OnArcadiaEntryPopupClosed, Listener<&ArcadiaBundleManager::OnEntryPopupClosed>(this)},
  };
  for (const auto& [type, listener] : handlers) {
    if (on) {
      bus.Subscribe(type, listener);
    } else {
      bus.Unsubscribe(type, listener);
    }
  }
}

bool ArcadiaBundleManager::IsDownloadingBundles() const {
  return std::any_of(_isPreloadingStatusDict.begin(), _isPreloadingStatusDict.end(),
                     [](const auto& entry) { return entry.second; });
}

bool ArcadiaBundleManager::AreBundlesReady() const {
  const Services& services = GetServices();
  // Asks the service and not the loading marks: a failed load clears its mark too.
  return std::all_of(_assetBundles.begin(), _assetBundles.end(),
                     [&](const std::string& bundle) { return services.isLoaded(bundle); });
}

bool ArcadiaBundleManager::HaveBundlesCachedBefore() const {
  const Services& services = GetServices();
  return std::all_of(_assetBundles.begin(), _assetBundles.end(),
                     [&](const std::string& bundle) { return services.isCached(bundle); });
}

void ArcadiaBundleManager::TryLoadBundles() {
  // With both bundles in the cache, the main one is left for later and no batch starts. If either
  // is missing, the batch covers both.
  if (HaveBundlesCachedBefore()) {
    TryLoadRequiredAssetBundles();
  } else {
    LoadAssetBundles();
  }
}

void ArcadiaBundleManager::LoadAssetBundles() {
  if (_didBundleDownloadStart || !ArcadiaUtils::ShouldLoadArcadiaBundles()) return;
  StopPendingUnload();
  _didBundleDownloadStart = true;
  // All marks are set before the first request, because a load can answer at once, as it does
  // without a bundle service. If the main bundle were still unmarked when the chest bundle
  // answered, the batch would end and raise its event with the main one still to come.
  for (const std::string& bundle : _assetBundles) _isPreloadingStatusDict[bundle] = true;
  const Services& services = GetServices();
  platform::Handle<ArcadiaBundleManager> self(this);
  for (const std::string& bundle : _assetBundles) {
    if (services.isLoaded(bundle)) {
      _isPreloadingStatusDict[bundle] = false;
      continue;
    }
    platform::EngineLog::Log("Arcadia: loading the bundle " + bundle);
    services.load(bundle, BundlePriority::Medium, [self, bundle](const std::optional<std::string>& error) {
      // A completion after the systems went has nobody to tell.
      if (ArcadiaBundleManager* manager = self.Get()) manager->OnBundleLoaded(bundle, error);
    });
  }
  // Needed when both bundles were loaded already: no request was made, so no answer would close
  // the batch. If the answers have closed it, this call finds the flag down and raises nothing.
  EndBatchWhenDone();
}

void ArcadiaBundleManager::OnBundleLoaded(const std::string& bundle, const std::optional<std::string>& error) {
  _isPreloadingStatusDict[bundle] = false;
  // Reads and clears the note in one step, on success too, so it excuses one answer and not a
  // later failure. Example: the main bundle is in memory but its load has not answered, a camp
  // level unloads it, the answer carries an error, and the log gets a plain line with no recorded
  // exception.
  const bool unloadedMeanwhile = m_unloadedWhileLoading.erase(bundle) > 0;
  EndBatchWhenDone();
  if (!error || error->empty()) return;
  if (unloadedMeanwhile) {
    platform::EngineLog::Log("Arcadia: the bundle " + bundle + " was unloaded before its load answered (" + *error +
                             ")");
    return;
  }
  platform::EngineLog::LogError("Error while pre-loading asset bundle: " + *error);
  ErrorReporting::RecordException(k_preloadException, "Asset bundle couldn't be preloaded",
                                  ErrorKeys{{"bundle_name", bundle}, {"error", *error}});
}

void ArcadiaBundleManager::EndBatchWhenDone() {
  if (!_didBundleDownloadStart || IsDownloadingBundles()) return;
  // Lowered before the event, so a listener that asks for the bundles again can start a new batch.
  _didBundleDownloadStart = false;
  platform::EngineLog::Log(std::string("Arcadia: the bundle batch ended, bundles ") +
                           (AreBundlesReady() ? "ready" : "not ready"));
  if (Bus* bus = GetServices().eventBus()) bus->RaiseEvent(SystemEventType::OnArcadiaBundlesDownloadEnd);
}

void ArcadiaBundleManager::TryLoadRequiredAssetBundles() {
  const Services& services = GetServices();
  const std::string bundle = ARCADIA_CHEST_BUNDLE_NAME;
  if (services.isLoaded(bundle)) return;
  // The callback holds the bundle's name and not the manager, so it may run after the manager is
  // gone.
  services.load(bundle, BundlePriority::Medium, [bundle](const std::optional<std::string>& error) {
    if (!error || error->empty()) return;
    platform::EngineLog::LogError("Error while pre-loading asset bundle: " + *error);
    ErrorReporting::RecordException(k_preloadException, "Asset bundle couldn't be preloaded",
                                    ErrorKeys{{"bundle_name", bundle}, {"error", *error}});
  });
}

void ArcadiaBundleManager::StopPendingUnload() {
  if (m_pendingUnload) StopRoutine(m_pendingUnload);
  m_pendingUnload = {};
}

void ArcadiaBundleManager::TryUnloadArcadiaMainAssetBundle(float delaySeconds) {
  // A new request replaces the pending one. With the dialog's delay of 10 seconds, closing it at 0
  // and again at 4 unloads at 14, not at 10.
  StopPendingUnload();
  if (delaySeconds <= 0.0f) {
    UnloadArcadiaMainAssetBundle();
    return;
  }
  m_pendingUnload = StartRoutine(UnloadAfter(delaySeconds));
}

platform::Routine ArcadiaBundleManager::UnloadAfter(float seconds) {
  co_await platform::WaitForSeconds{seconds};
  // The wait is over, so the handle is dropped before the unload: UnloadPending turns false and a
  // later stop does not reach for this routine.
  m_pendingUnload = {};
  UnloadArcadiaMainAssetBundle();
}

void ArcadiaBundleManager::UnloadArcadiaMainAssetBundle() {
  const Services& services = GetServices();
  const std::string bundle = ARCADIA_MAIN_BUNDLE_NAME;
  if (!services.isLoaded(bundle)) return;
  platform::EngineLog::Log("Arcadia: the bundle " + bundle + " is unloaded");
  services.unload(bundle);
  // A bundle can count as loaded before its load has answered. Its mark then still stands, and the
  // name is noted for OnBundleLoaded.
  if (const auto loading = _isPreloadingStatusDict.find(bundle); loading != _isPreloadingStatusDict.end() && loading->second)
    m_unloadedWhileLoading.insert(bundle);
}

void ArcadiaBundleManager::OnVireqUpdated(Bus::SystemEvent) { TryLoadBundles(); }

void ArcadiaBundleManager::OnSaveDataLoaded(Bus::SystemEvent) { TryLoadBundles(); }

void ArcadiaBundleManager::OnDragonPowerIncreased(Bus::SystemEvent) {
  // Covers the cached path too, which loads the chest bundle without asking; the batch path asks
  // on its own.
  if (ArcadiaUtils::ShouldLoadArcadiaBundles()) TryLoadBundles();
}

void ArcadiaBundleManager::OnLevelLoaded(Bus::SystemEvent event) {
  const std::string* level = event.Data.As<std::string>();
  if (level && ArcadiaUtils::IsArcadiaLevel(*level)) {
    StopPendingUnload();
    return;
  }
  // An event without a level name is treated like a level outside the realm: the main bundle goes
  // at once.
  TryUnloadArcadiaMainAssetBundle(0.0f);
}

void ArcadiaBundleManager::OnEntryPopupOpened(Bus::SystemEvent) { StopPendingUnload(); }

void ArcadiaBundleManager::OnEntryPopupClosed(Bus::SystemEvent) {
  TryUnloadArcadiaMainAssetBundle(ARCADIA_ENTRY_CLOSE_UNLOAD_DELAY_SECONDS);
}

}  // namespace ashvale
