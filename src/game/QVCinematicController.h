#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SystemEventType.h"
#include "game/GameRoot.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class CinematicsData;

// Takes the camera away from the player for a moment to show something: black bars slide in, the
// HUD is hidden, pinch zoom is off and the camera may glide to a point and zoom; ending slides the
// bars out, gives the HUD and zoom back and may return the camera to the zoom it had. A sheet row may instead show a full-screen
// takeover that the player closes with its OK button. The static operations answer false or do
// nothing without the scene's controller.
class QVCinematicController final : public platform::Component {
 public:
  static constexpr platform::Vector3 kTopBarOnPosition{0.0f, 630.0f, 0.0f};
  static constexpr platform::Vector3 kTopBarOffPosition{0.0f, 810.0f, 0.0f};
  static constexpr platform::Vector3 kBottomBarOnPosition{0.0f, -630.0f, 0.0f};
  static constexpr platform::Vector3 kBottomBarOffPosition{0.0f, -810.0f, 0.0f};
  static constexpr float k_barSeconds = 0.3f;
  // The takeover of the first merge, reported as a step of the first-time player's tutorial.
  static constexpr const char* k_tutorialMergeId = "TutorialMerge";

  using Action = std::function<void()>;

  // The world position of a level's world-map location, or none (installed by the world map).
  static inline std::function<std::optional<platform::Vector2>(std::string_view levelId)> worldMapLocationOf;

  QVCinematicController() : Component(platform::Ticks::Update) {}

  // A named point of the scene that sheet rows can show by its name.
  struct TargetSpot {
    std::string name;
    platform::Vector3 position;
  };
  // Builds the controller into the scene: its root content (inactive until a cinematic runs) with
  // the two bars and the takeover UI, and a target object for each spot.
  static QVCinematicController* BuildInto(platform::Engine& engine, GameRootLink root,
                                          const std::vector<TargetSpot>& targets = {});
  // The game root whose level loads the controller follows (set before it wakes).
  GameRootLink Root;

  // Scene set-up.
  platform::Handle<platform::GameObject> RootContent;
  platform::Handle<platform::GameObject> TopBlackBar;
  platform::Handle<platform::GameObject> BottomBlackBar;
  std::vector<platform::Handle<platform::GameObject>> CinematicTargets;
  platform::Handle<platform::GameObject> ScreenTakeoverUI;

  static QVCinematicController* Instance() { return s_instance.Get(); }
  static bool IsInCinematic();
  static bool TryStartCinematic(const CinematicsData& cinematic, Action onCinematicComplete);
  static bool TryStartCinematicToPosition(float x, float y, float z, Action onTransitionComplete, bool shouldMoveCamera,
                                          float transitionTime, float zoom);
  static bool TryStartCinematicWithTarget(std::string_view targetName, Action onTransitionComplete,
                                          bool shouldMoveCamera, float transitionTime, float zoom);
  static bool TryStartCinematicToGameObject(platform::GameObject* target, Action onTransitionComplete,
                                            bool shouldMoveCamera, float transitionTime, float zoom);
  static bool TryStartCinematicZoom(Action onTransitionComplete, float transitionTime, float zoom);
  static void EndCinematic(float delay, bool returnToZoom, Action onCinematicEnd);
  static void ZoomToSize(float zoom, float transitionTime);
  static void ReturnToInitialZoom();
  static void OnOKClicked();

  float CurrentZoom() const { return _currentZoom; }
  platform::GameObject* ScreenTakeoverAnimation() const { return _screenTakeoverAnimation.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // A value tweened from one number to another, reported on every frame of its run.
  struct ValueTween {
    float from = 0.0f;
    float to = 1.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    bool easeInOut = false;
    std::function<void(float)> onUpdate;
    Action onComplete;
  };
  void Tween(ValueTween tween) { m_tweens.push_back(std::move(tween)); }
  void SetBars(float shown);
  using SystemEvent = SystemEventManager<SystemEventType>::SystemEvent;
  void OnLevelLoaded(SystemEvent event);
  static void RestorePinchZoom();

  static inline platform::Handle<QVCinematicController> s_instance;
  bool _isInCinematicMode = false;
  Action _onCinematicComplete;
  platform::Handle<platform::GameObject> _screenTakeoverAnimation;
  float _currentZoom = 0.0f;
  std::vector<ValueTween> m_tweens;
  bool m_subscribed = false;
  bool m_takeoverShown = false;
};

}  // namespace ashvale
