#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Promise.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

class ILoadingGameRoot;
class SaveData_DailyQuest;

// Returns true with a text when external A/B-test data should be used instead of the service's.
using DEBUG_TryLoadExternalABTestDataDelegate = std::function<bool(std::optional<std::string>& data)>;

// What the game root hands the game-data load, filled once when the load starts and read when the
// load modules are built.
struct LoadGameDataParameters {
  // Deactivated by the first module, activated again by the post-load clean-up.
  std::vector<platform::Handle<platform::GameObject>> EnableAfterLoading;
  // Handed to the A/B-test module.
  DEBUG_TryLoadExternalABTestDataDelegate DEBUG_TryLoadExternalABTestData;
  // The asset-bundle status label, handed to the asset-map and asset-bundle modules.
  platform::Handle<platform::Component> AssetBundleLabel;
  // Called with true by the finalisation once the game data is in memory.
  std::function<void(bool loaded)> OnGameDataLoaded;
  // The step label, handed to every script module.
  platform::Handle<platform::Component> StepLabel;
  // Shown by the save-load module when the save cannot be loaded.
  platform::Handle<platform::GameObject> FatalFailurePopup;
  // The game root.
  ILoadingGameRoot* Game = nullptr;
  // Called by the player-data module with the daily-quest record of the player data, none included.
  std::function<void(const SaveData_DailyQuest* record)> OnDailyQuestDataRecieved;
  // Run by the events module once the live-event manager is initialised.
  std::function<void()> PostInitEventAction;
  // Given a new promise by the tracking-consent module; the game settles it when its consent flow
  // has finished.
  std::function<void(platform::Promise promise)> AskForTrackingConsent;
};

}  // namespace ashvale
