#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Load module 4: loads the core bundles before any data sheet is read. A failed load is tried again
// after 1 s; after three failed tries the module falls back by stages: stage 0 turns downloads off
// and reloads the asset map, stage 1 clears the cached content (not while offline) and reloads the
// map, stage 2 pauses 5 s, allows downloads again and shows the player the offline dialog; the next
// try waits until the player has closed it. The module resolves only once the core bundles load.
class AssetBundleLoadModule final : public APromiseScriptLoadModule {
 public:
  static constexpr std::int32_t kTriesPerStage = 3;
  static constexpr double kRetryWaitSeconds = 1.0;
  static constexpr double kClearCacheWaitSeconds = 1.0;
  static constexpr double kStartOverWaitSeconds = 5.0;
  static constexpr const char* kStageZeroFailText =
      "Failed too many times while trying to load core asset bundles. Disabling downloads and starting over.";
  static constexpr const char* kStageOneFailText =
      "Failed too many times while trying to load core asset bundles after disabling downloads. Clear cache and try "
      "again.";
  static constexpr const char* kStageTwoFailText = "Completely failed to load core asset bundles.";

  explicit AssetBundleLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), assetBundleLabel(p.AssetBundleLabel) {}
  ~AssetBundleLoadModule() override;

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::CoreBundles; }
  float LoadScriptWeight() const override { return 12.0f; }
  void SendAnalytics() override;

  std::int32_t NumTries() const { return numTries; }
  std::int32_t NumRound() const { return numRound; }
  // Whether the offline dialog is open and the next try waits for the player.
  bool IsWaitingForPlayer() const { return m_waitingForPlayer; }
  // Whether the content network can be reached at all: some reachability and downloads enabled by
  // the project. Clearing the cache while it cannot would lose content that cannot come back.
  static bool IsContentNetworkReachable();

 protected:
  platform::Promise ProtectedRun() override;

 private:
  void RunAttempt();
  void OnAttemptEnded(bool loaded);
  void StartLoadingRetries();
  void FallBackFromStageZero();
  void FallBackFromStageOne();
  void FallBackFromStageTwo();
  void ShowOfflineDialogThen(std::function<void()> next);
  // Runs next after the wait, unless the module has gone by then.
  void After(double seconds, std::function<void()> next);
  void AfterAssetMapLoaded(std::function<void()> next);
  platform::PromiseTimer& Timer();

  std::int32_t numTries = kTriesPerStage;
  std::int32_t numRound = 0;
  platform::Handle<platform::Component> assetBundleLabel;  // shown by the loader scene; never written here
  platform::Promise m_done;
  platform::PromiseTimer* m_timer = nullptr;
  bool m_waitingForPlayer = false;
  // Expires with the module, so a bundle answer or a dialog closing later finds no module.
  std::shared_ptr<AssetBundleLoadModule*> m_self = std::make_shared<AssetBundleLoadModule*>(this);
};

}  // namespace ashvale
