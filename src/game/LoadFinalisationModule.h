#pragma once

#include <functional>

#include "app/APromiseGameLoadModule.h"
#include "app/ILoadingGameRoot.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Closes the game-data load: the launch events, the device once per install, the load-finish,
// storage-path and settings events; then reports the data as loaded to the game root, waits until
// the first scene has opened and only then runs the steps that need it. The data counts as loaded
// from the report on; the module itself ends after the first scene.
class LoadFinalisationModule final : public APromiseGameLoadModule {
 public:
  explicit LoadFinalisationModule(const LoadGameDataParameters& p)
      : _onGameDataLoaded(p.OnGameDataLoaded), m_game(p.Game) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Done; }

  // The preference that makes the device-information event one-time per install.
  static constexpr const char* kDeviceInfoSentKey = "device_info_sent";
  // The preference that makes the no-purchase-mode event one-time per install.
  static constexpr const char* kNoPurchaseModeStateSentKey = "no_purchase_mode_state_sent";

 protected:
  platform::Promise ProtectedRun() override;

 private:
  platform::Promise FinaliseDataLoad();
  platform::Promise WaitForFirstSceneLoad();
  void AfterFirstSceneLoad();
  // "device_info" unless the install has sent it; then the marker is stored at once.
  static void SendDeviceInfoOncePerInstall();
  static void SendNoPurchaseModeOncePerInstall();

  std::function<void(bool loaded)> _onGameDataLoaded;
  ILoadingGameRoot* m_game = nullptr;
};

}  // namespace ashvale
