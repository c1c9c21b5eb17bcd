#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/IAssetBundleService.h"
#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "game/LevelBackground.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Routine.h"

namespace ashvale {

// The realm's two content bundles: fetched in one batch (the chest bundle first, then the main one)
// once the player has unlocked the realm or is close to it, and the main bundle dropped from memory
// again when the player is neither in the realm nor looking at its entry dialog. A player who has
// both in the download cache from an earlier visit loads only the chest bundle ahead of time; the
// entry dialog asks for the main one. Main thread only; completions arrive on the main thread.
class ArcadiaBundleManager final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  using LoadDone = std::function<void(const std::optional<std::string>& error)>;
  struct Services {
    std::function<bool(const std::string& bundle)> isLoaded;
    // Asks the bundle service for the bundle; done is called once, with the error text on failure.
    std::function<void(const std::string& bundle, BundlePriority priority, LoadDone done)> load;
    // Unloads the bundle with every object loaded from it.
    std::function<void(const std::string& bundle)> unload;
    // In the device's download cache at its current version (not built into the app).
    std::function<bool(const std::string& bundle)> isCached;
    std::function<Bus*()> eventBus;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // located bundle service, the bundle cache, the root's queue.
  static const Services& GetServices();

  static constexpr const char* ARCADIA_MAIN_BUNDLE_NAME = "arcadia_bundle";
  static constexpr const char* ARCADIA_CHEST_BUNDLE_NAME = "arcadia_chest_bundle";
  static constexpr float ARCADIA_ENTRY_CLOSE_UNLOAD_DELAY_SECONDS = 10.0f;
  static constexpr const char* ArcadiaBackgroundPath = LevelBackgroundRenderer::k_arcadiaBackground;
  static constexpr const char* k_preloadException = "ArcadiaBundlePreloadException";

  bool IsDownloadingBundles() const;
  bool AreBundlesReady() const;
  bool HaveBundlesCachedBefore() const;
  // A download batch of the bundles not loaded yet; nothing while one runs or while the realm does
  // not want its bundles (ArcadiaUtils::ShouldLoadArcadiaBundles).
  void LoadAssetBundles();
  void ForceLoadAssetBundles() { LoadAssetBundles(); }
  void TryLoadBundles();
  // The chest bundle alone, when it is not loaded (no batch, no download-end event).
  void TryLoadRequiredAssetBundles();
  // Stops a pending unload; 0 unloads the main bundle now, a delay (game time) unloads it then.
  void TryUnloadArcadiaMainAssetBundle(float delaySeconds);
  void UnloadArcadiaMainAssetBundle();
  bool UnloadPending() const { return static_cast<bool>(m_pendingUnload); }
  bool BatchRunning() const { return _didBundleDownloadStart; }

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  void Subscribe(Bus& bus, bool on);
  void OnVireqUpdated(Bus::SystemEvent event);
  void OnSaveDataLoaded(Bus::SystemEvent event);
  void OnDragonPowerIncreased(Bus::SystemEvent event);
  void OnLevelLoaded(Bus::SystemEvent event);
  void OnEntryPopupOpened(Bus::SystemEvent event);
  void OnEntryPopupClosed(Bus::SystemEvent event);
  void OnBundleLoaded(const std::string& bundle, const std::optional<std::string>& error);
  void EndBatchWhenDone();
  void StopPendingUnload();
  platform::Routine UnloadAfter(float seconds);

  const std::array<std::string, 2> _assetBundles{ARCADIA_CHEST_BUNDLE_NAME, ARCADIA_MAIN_BUNDLE_NAME};
  std::map<std::string, bool, std::less<>> _isPreloadingStatusDict;
  bool _didBundleDownloadStart = false;
  platform::RoutineHandle m_pendingUnload;
  // Bundles unloaded on purpose (a level of the camp or the world) while their load had not answered
  // yet: that answer, which then finds no bundle, is no failure.
  std::set<std::string, std::less<>> m_unloadedWhileLoading;
  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
