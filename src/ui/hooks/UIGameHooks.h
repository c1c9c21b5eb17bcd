#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/BoxedValue.h"
#include "core/SystemEventType.h"

namespace platform {
class Camera;
class GameObject;
}  // namespace platform

namespace ashvale {

// What the UI layers ask of the game above them: whether purchases are allowed, the tutorial switch,
// the current level, the game's system events and its cameras. The game's root makes one set when it
// wakes and keeps it in its context; the context's popup queue carries it to the dialogs it makes,
// and the makers of the other parts that ask hand it to them. Without a set (and for an entry left
// empty) purchases are allowed, tutorials are on, there is no level and no camera, events go nowhere
// and no back key or tap is seen. Main thread only.
struct UIGameHooks {
  // False while purchases are barred (child mode of the application configuration, no-purchase mode).
  std::function<bool()> canMakePurchase;
  // The settings' tutorial switch.
  std::function<bool()> tutorialOn;
  // The id of the level being played; empty on the world map and in other scenes.
  std::function<std::string()> currentLevelId;
  // Queues a system event on the game's deferred queue.
  std::function<void(SystemEventType, BoxedValue)> raiseSystemEvent;
  // The active game camera, none without one.
  std::function<platform::Camera*()> gameCamera;
  // The camera of the interface effects, none without one.
  std::function<platform::Camera*()> uiEffectsCamera;
  // Once the current level exists, has its data and has finished loading: whether the player is in a
  // score-puzzle event area; none before.
  std::function<std::optional<bool>()> loadedLevelInScorePuzzleArea;
  // The localised title of the current live event; empty without one.
  std::function<std::string()> liveEventName;

  // The back key (or escape) was released this frame.
  std::function<bool()> backButtonReleased;
  // The main action (a touch or the pointer button) went down this frame.
  std::function<bool()> mainActionJustPressed;
  // The object under the main touch in the engine UI / in the older toolkit, none without one.
  std::function<platform::GameObject*()> uguiTouchedObject;
  std::function<platform::GameObject*()> nguiTouchedObject;

  // The set with every entry empty: the answers of a part given no set.
  static const UIGameHooks& None();
  // The given set, None() without one.
  static const UIGameHooks& Of(const std::shared_ptr<const UIGameHooks>& given) { return given ? *given : None(); }

  bool CanMakePurchase() const { return !canMakePurchase || canMakePurchase(); }
  bool TutorialOn() const { return !tutorialOn || tutorialOn(); }
  std::string CurrentLevelId() const { return currentLevelId ? currentLevelId() : std::string(); }
  void RaiseSystemEvent(SystemEventType type, BoxedValue value = {}) const {
    if (raiseSystemEvent) raiseSystemEvent(type, std::move(value));
  }
  platform::Camera* GameCamera() const { return gameCamera ? gameCamera() : nullptr; }
  platform::Camera* UIEffectsCamera() const { return uiEffectsCamera ? uiEffectsCamera() : nullptr; }
  bool BackButtonReleased() const { return backButtonReleased && backButtonReleased(); }
  bool MainActionJustPressed() const { return mainActionJustPressed && mainActionJustPressed(); }
  platform::GameObject* UGUI_TouchedObject() const { return uguiTouchedObject ? uguiTouchedObject() : nullptr; }
  platform::GameObject* NGUI_TouchedObject() const { return nguiTouchedObject ? nguiTouchedObject() : nullptr; }
  std::string LiveEventName() const { return liveEventName ? liveEventName() : std::string(); }
  std::optional<bool> LoadedLevelInScorePuzzleArea() const {
    return loadedLevelInScorePuzzleArea ? loadedLevelInScorePuzzleArea() : std::nullopt;
  }
};

}  // namespace ashvale
