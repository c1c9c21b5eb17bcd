#pragma once

#include <functional>
#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Load module 3: flushes the cached content when the remote flush number or the app version asks
// for it, loads the asset map and waits until the bundle service reports it ready.
class AssetMapLoadModule final : public APromiseScriptLoadModule {
 public:
  using DebugText = std::function<void(const std::string& text)>;

  explicit AssetMapLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), assetBundleLabel(p.AssetBundleLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return _gameLoaderState; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::AssetMap; }
  float LoadScriptWeight() const override { return 5.0f; }
  void SendAnalytics() override;

  // Resolves once the bundle service reports the asset map loaded: at once when it already is,
  // otherwise at the first tick of the timer that finds it loaded. The debug text says which.
  static platform::Promise CheckAssetBundleState(const DebugText& debugText, platform::PromiseTimer& timer);
  // Whether the bundle service (or, without one, the asset map) reports the map loaded.
  static bool IsAssetMapReady();

 protected:
  platform::Promise ProtectedRun() override;

 private:
  ashvale::GameLoaderState _gameLoaderState = ashvale::GameLoaderState::Uninitialized;
  platform::Handle<platform::Component> assetBundleLabel;  // shown by the loader scene; never written here
};

}  // namespace ashvale
