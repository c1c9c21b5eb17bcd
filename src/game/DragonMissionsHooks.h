#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "game/notifications/NotificationSources.h"

namespace ashvale {

class GameRoot;

// The game root's view of the dragon missions, which live in a feature library above the game: the
// start-up step, the camp entered after each level load, the save replaced by a cloud install, and
// whether the environments' bundle is in (before the missions map may open).
class IDragonMissionsManager {
 public:
  virtual ~IDragonMissionsManager() = default;
  virtual void Init() = 0;
  virtual void OnEnterCamp() = 0;
  virtual void ReloadFromSave() = 0;
  virtual bool AreAssetBundlesLoaded() const = 0;
  // What its reminders are built from; none while the feature is locked.
  virtual std::optional<DragonMissionsState> NotificationState() { return std::nullopt; }
};

// How the game root makes its dragon missions manager, in the root's context (the feature fills it
// from its Install(GameContext&)); left empty the root has none and the missions' load step only
// logs that they are not in this build.
struct DragonMissionsHooks {
  std::function<std::unique_ptr<IDragonMissionsManager>(GameRoot& root)> create;
  // Renders the missions' HUD button again (called by the HUD when a level is ready); unset: nothing.
  std::function<void()> renderHudButton;
};

}  // namespace ashvale
