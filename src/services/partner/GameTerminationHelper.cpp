/*
 * Runs the partner SDK's exit flow with one shared callback object. QuitApp starts it, and each
 * answer arrives in OnExitResult, which shows the dialog, ends the app or does nothing.
 */
#include "services/partner/GameTerminationHelper.h"

#include <mutex>

#include "services/store/YuvaKitFeatures.h"

namespace ashvale {

using Yuvalo::YuvaKit::Api::App;

std::shared_ptr<GameTerminationHelper> GameTerminationHelper::Instance() {
  // The lock covers creation because the game and the SDK's callback can ask for the instance from
  // different threads. The static pointer keeps it alive between answers.
  static std::mutex mutex;
  static std::shared_ptr<GameTerminationHelper> instance;
  std::lock_guard lock(mutex);
  if (!instance) instance = std::make_shared<GameTerminationHelper>();
  return instance;
}

void GameTerminationHelper::QuitApp() { App::Exit(Instance()); }

void GameTerminationHelper::OnExitResult(App::ExitResult result) {
  switch (result) {
    case App::ExitResult::NEED_TO_SHOW_DIALOG:
      // The SDK's own dialog asks the player; its answer comes back here.
      App::ShowDefaultExitDialog(Instance());
      break;
    case App::ExitResult::EXITING:
      App::QuitApp();
      break;
    case App::ExitResult::CANCELLED:
      break;
  }
}

void PrivacyPolicyHelper::ShowPrivacyPolicy() {
  Yuvalo::YuvaKit::Api::Features::PrivacyPolicy::ShowPrivacyPolicyDialog();
}

}  // namespace ashvale
