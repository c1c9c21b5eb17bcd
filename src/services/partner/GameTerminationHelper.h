#pragma once

#include <memory>

#include "services/store/YuvaKitLogin.h"

namespace ashvale {

// Leaves the game through the partner SDK's exit flow: the SDK answers whether the app ends, asks
// first with its own dialog, or goes on. The answers come on the SDK's thread and only call the SDK
// back.
class GameTerminationHelper final : public Yuvalo::YuvaKit::Api::App::IExitCallback {
 public:
  // The game's quit: asks the SDK to run its exit flow. Without the SDK the Java error goes to the
  // caller.
  static void QuitApp();

  void OnExitResult(Yuvalo::YuvaKit::Api::App::ExitResult result) override;

 private:
  static std::shared_ptr<GameTerminationHelper> Instance();
};

// The partner's privacy policy, shown from the settings.
class PrivacyPolicyHelper {
 public:
  static bool StorePolicyAvailable() { return true; }
  static void ShowPrivacyPolicy();
};

}  // namespace ashvale
