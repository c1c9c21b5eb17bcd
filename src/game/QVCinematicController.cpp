/*
 * Plays cinematics: black bars slide in, the HUD goes, the camera moves or zooms, and everything
 * is put back afterwards. The static start functions reach the controller through its instance
 * and, apart from a screen takeover, end in TryStartCinematicToPosition, which sets the mode flag
 * and refuses a second start while it is set. EndCinematic clears that flag only when the bars
 * have slid out. A takeover has its own flag and is closed by OnOKClicked. Bars and zoom move
 * through the shared tween list, which Update steps each frame.
 */
#include "game/QVCinematicController.h"

#include <algorithm>
#include <utility>

#include "assets/PrefabDB.h"
#include "game/CameraManager.h"
#include "game/CinematicsData.h"
#include "game/GamePlace.h"
#include "game/InputManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// The two halves mirror each other and meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
// The motion therefore starts and stops slowly.
float EaseInOutQuad(float t) {
  return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}

platform::Vector3 Lerp(const platform::Vector3& a, const platform::Vector3& b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

QVCinematicController* QVCinematicController::BuildInto(platform::Engine& engine, GameRootLink root,
                                                        const std::vector<TargetSpot>& targets) {
  platform::GameObject* object = engine.CreateGameObject("Cinematics");
  // The object stays inactive while its fields are filled, because Awake reads RootContent and
  // Root. With those still empty it would hide nothing and skip the level subscription.
  object->SetActive(false);
  auto* controller = object->AddComponent<QVCinematicController>();
  controller->Root = std::move(root);
  platform::GameObject* rootContent = engine.CreateGameObject("RootContent", &object->transform());
  controller->RootContent = rootContent;
  controller->TopBlackBar = engine.CreateGameObject("TopBlackBar", &rootContent->transform());
  controller->BottomBlackBar = engine.CreateGameObject("BottomBlackBar", &rootContent->transform());
  controller->ScreenTakeoverUI = engine.CreateGameObject("ScreenTakeoverUI", &rootContent->transform());
  platform::GameObject* container = engine.CreateGameObject("CinematicTargets", &object->transform());
  for (const TargetSpot& spot : targets) {
    platform::GameObject* target = engine.CreateGameObject(spot.name, &container->transform());
    target->transform().SetPosition(spot.position);
    // The name given to the object is the key by which TryStartCinematicWithTarget finds it later.
    controller->CinematicTargets.emplace_back(target);
  }
  object->SetActive(true);
  return controller;
}

void QVCinematicController::Awake() {
  s_instance = this;
  if (platform::GameObject* root = RootContent.Get()) root->SetActive(false);
  if (GameRoot* game = Root.Get()) {
    game->SystemEventManager().Subscribe(SystemEventType::LevelLoaded,
                                         Listener::Bind<&QVCinematicController::OnLevelLoaded>(this));
    // Remembers that the subscription was really made, so OnDestroy does not remove one that never
    // existed.
    m_subscribed = true;
  }
}

void QVCinematicController::OnDestroy() {
  // Only its own registration is cleared; a controller that woke later keeps its place.
  if (s_instance.Get() == this) s_instance.Reset();
  // Going with its scene in the middle of a cinematic or a takeover, it gives the player back the
  // zoom and the HUD that nothing would give back otherwise.
  if (_isInCinematicMode || m_takeoverShown) {
    RestorePinchZoom();
    UIPanelManager::ShowHUD(true);
  }
  if (!m_subscribed) return;
  m_subscribed = false;
  if (GameRoot* game = Root.Get())
    game->SystemEventManager().Unsubscribe(SystemEventType::LevelLoaded,
                                           Listener::Bind<&QVCinematicController::OnLevelLoaded>(this));
}

void QVCinematicController::OnLevelLoaded(SystemEvent /*event*/) {
  // A level that loads in the middle of a cinematic ends it without delay. The mode flag still
  // stays set until the bars have slid out.
  if (_isInCinematicMode) EndCinematic(0.0f, true, {});
}

void QVCinematicController::Update() {
  if (m_tweens.empty()) return;
  const float dt = engine().clock().deltaTime();
  // Completion callbacks are collected and run after the loop, because they may add tweens, as the
  // zoom back does. Growing the list inside the loop would invalidate the tween reference and the
  // erase position.
  std::vector<Action> completed;
  for (std::size_t i = 0; i < m_tweens.size();) {
    ValueTween& tween = m_tweens[i];
    // The frame that uses up the delay does not move the value yet, and its surplus is dropped: a
    // delay of 0.05 with a frame of 0.1 starts counting from zero on the next frame.
    if (tween.delay > 0.0f) {
      tween.delay -= dt;
      ++i;
      continue;
    }
    tween.elapsed += dt;
    // A duration of zero or less finishes on its first step, which also avoids dividing by it. The
    // cap keeps a long frame from overshooting the end value.
    const float t = tween.duration > 0.0f ? std::min(1.0f, tween.elapsed / tween.duration) : 1.0f;
    const float eased = tween.easeInOut ? EaseInOutQuad(t) : t;
    if (tween.onUpdate) tween.onUpdate(tween.from + (tween.to - tween.from) * eased);
    if (t >= 1.0f) {
      // The callback is moved out before the erase destroys its tween. The index stays put
      // afterwards, since the next tween slides into the freed slot.
      if (tween.onComplete) completed.push_back(std::move(tween.onComplete));
      m_tweens.erase(m_tweens.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  for (Action& action : completed) action();
}

// At 0 both bars rest at their off positions and at 1 at their on positions; the values between
// come from the tween.
void QVCinematicController::SetBars(float shown) {
  if (platform::GameObject* top = TopBlackBar.Get())
    top->transform().SetLocalPosition(Lerp(kTopBarOffPosition, kTopBarOnPosition, shown));
  if (platform::GameObject* bottom = BottomBlackBar.Get())
    bottom->transform().SetLocalPosition(Lerp(kBottomBarOffPosition, kBottomBarOnPosition, shown));
}

void QVCinematicController::RestorePinchZoom() {
  InputManager::SetZoomDisabled(false);
}

// ---------------------------------------------------------------------------------------------
// Starting

bool QVCinematicController::IsInCinematic() {
  const QVCinematicController* controller = Instance();
  return controller && controller->_isInCinematicMode;
}

bool QVCinematicController::TryStartCinematicToPosition(float x, float y, float /*z*/, Action onTransitionComplete,
                                                        bool shouldMoveCamera, float transitionTime, float zoom) {
  QVCinematicController* controller = Instance();
  // This refusal comes before any change, so a caller whose start failed has only its own
  // preparations to undo.
  if (!controller || controller->_isInCinematicMode || !CameraManager::Camera()) return false;
  controller->_isInCinematicMode = true;
  if (platform::GameObject* root = controller->RootContent.Get()) root->SetActive(true);
  UIPanelManager::HideHUD();
  // The plain pointer is enough here: the tween belongs to this controller and is updated only
  // from its Update.
  controller->Tween({0.0f, 1.0f, k_barSeconds, 0.0f, 0.0f, false,
                     [controller](float shown) { controller->SetBars(shown); }, {}});
  // A zoom of zero or less leaves the camera size and the remembered size untouched.
  if (zoom > 0.0f) ZoomToSize(zoom, transitionTime);
  if (!shouldMoveCamera) return true;
  if (CameraManager* camera = CameraManager::Instance()) {
    // The speed falls as the time grows: 0.75 seconds gives 0.1 and 1.5 seconds gives 0.05. A time
    // of zero or less uses 1 and avoids the division.
    const float speed = transitionTime > 0.0f ? 0.075f / transitionTime : 1.0f;
    camera->SwoopTo(x, y, std::move(onTransitionComplete), speed);
  } else if (onTransitionComplete) {
    // With no manager to move the camera, arrival is reported at once. A timed cinematic schedules
    // its own end from this callback and would otherwise stay open.
    onTransitionComplete();
  }
  return true;
}

bool QVCinematicController::TryStartCinematicWithTarget(std::string_view targetName, Action onTransitionComplete,
                                                        bool shouldMoveCamera, float transitionTime, float zoom) {
  QVCinematicController* controller = Instance();
  if (!controller) return false;
  for (const auto& handle : controller->CinematicTargets) {
    platform::GameObject* target = handle.Get();
    // Destroyed targets are skipped, and if a name occurs twice the first live one wins.
    if (!target || target->Name() != targetName) continue;
    const platform::Vector3 at = target->transform().position();
    return TryStartCinematicToPosition(at.x, at.y, at.z, std::move(onTransitionComplete), shouldMoveCamera,
                                       transitionTime, zoom);
  }
  return false;
}

bool QVCinematicController::TryStartCinematicToGameObject(platform::GameObject* target, Action onTransitionComplete,
                                                          bool shouldMoveCamera, float transitionTime, float zoom) {
  QVCinematicController* controller = Instance();
  if (!controller || !target) return false;
  if (platform::GameObject* takeover = controller->ScreenTakeoverUI.Get()) takeover->SetActive(false);
  // Pinch zoom is locked before the start, so it cannot interfere with the move; the end of the
  // cinematic unlocks it.
  InputManager::SetZoomDisabled(true);
  const platform::Vector3 at = target->transform().position();
  const bool started = TryStartCinematicToPosition(at.x, at.y, at.z, std::move(onTransitionComplete),
                                                   shouldMoveCamera, transitionTime, zoom);
  // A start that failed gives pinch zoom back at once.
  if (!started) RestorePinchZoom();
  return started;
}

bool QVCinematicController::TryStartCinematicZoom(Action onTransitionComplete, float transitionTime, float zoom) {
  const platform::Camera* camera = platform::Engine::Current() ? platform::Camera::Main(*platform::Engine::Current())
                                                               : nullptr;
  if (!camera) return false;
  const platform::Vector3 at = camera->transform().position();
  // The camera's own position is passed and no move is asked for, so the view stays where it is
  // and only its size can change.
  return TryStartCinematicToPosition(at.x, at.y, at.z, std::move(onTransitionComplete), false, transitionTime, zoom);
}

bool QVCinematicController::TryStartCinematic(const CinematicsData& cinematic, Action onCinematicComplete) {
  QVCinematicController* controller = Instance();
  if (!controller || !CameraManager::Camera()) return false;
  controller->_onCinematicComplete = std::move(onCinematicComplete);
  if (platform::GameObject* takeover = controller->ScreenTakeoverUI.Get()) takeover->SetActive(false);
  InputManager::SetZoomDisabled(true);

  // A takeover does not set the cinematic mode, so IsInCinematic stays false. It has no timed end
  // and remains until OnOKClicked.
  if (!cinematic.screenTakeoverId.empty()) {
    if (cinematic.ID == k_tutorialMergeId) QVAnalyticsHelper::SendFirstStepsEvent("Level_Start_1", "first_merge", "1");
    // The size before the takeover is remembered here, and OnOKClicked zooms back to it.
    ZoomToSize(cinematic.Zoom, cinematic.TransitionDuration);
    platform::Camera* camera = CameraManager::Camera();
    controller->_screenTakeoverAnimation = PrefabDB::Instantiate(cinematic.screenTakeoverId);
    // The animation is placed once, one forward vector ahead of the camera, and this code does not
    // make it follow later moves.
    if (platform::GameObject* animation = controller->_screenTakeoverAnimation.Get())
      animation->transform().SetPosition(camera->transform().position() + camera->forward());
    if (platform::GameObject* root = controller->RootContent.Get()) root->SetActive(true);
    if (platform::GameObject* takeover = controller->ScreenTakeoverUI.Get()) takeover->SetActive(true);
    UIPanelManager::HideHUD();
    controller->m_takeoverShown = true;
    return true;
  }

  const float duration = cinematic.CinematicDuration;
  // The hold time starts when the camera arrives, not when it sets off. With a duration of 3, the
  // bars begin to leave 3 seconds after arrival; with 0 or less the cinematic stays open until
  // something else calls EndCinematic.
  Action onArrived = [duration] {
    if (duration > 0.0f) EndCinematic(duration, true, {});
  };
  bool started = false;
  // The first filled field decides: target name, then level id, then plain position. A target name
  // that is not found makes the start fail and does not fall back to the others.
  if (!cinematic.TargetName.empty()) {
    started = TryStartCinematicWithTarget(cinematic.TargetName, std::move(onArrived), true,
                                          cinematic.TransitionDuration, cinematic.Zoom);
  } else if (!cinematic.LevelId.empty()) {
    // A level id is resolved only in the world and only with the lookup installed; without a
    // location nothing starts.
    const std::optional<platform::Vector2> location =
        GamePlace::InWorld() && worldMapLocationOf ? worldMapLocationOf(cinematic.LevelId) : std::nullopt;
    if (location)
      started = TryStartCinematicToPosition(location->x, location->y, 0.0f, std::move(onArrived), true,
                                            cinematic.TransitionDuration, cinematic.Zoom);
  } else {
    started = TryStartCinematicToPosition(cinematic.ScreenPositionX, cinematic.ScreenPositionY, 0.0f,
                                          std::move(onArrived), true, cinematic.TransitionDuration, cinematic.Zoom);
  }
  // A start that failed gives pinch zoom back at once.
  if (!started) RestorePinchZoom();
  return started;
}

// ---------------------------------------------------------------------------------------------
// Ending and zoom

void QVCinematicController::EndCinematic(float delay, bool returnToZoom, Action onCinematicEnd) {
  QVCinematicController* controller = Instance();
  if (!controller) return;
  // The completion holds a handle and looks the controller up again, so it does nothing if the
  // controller is gone by then.
  const platform::Handle<QVCinematicController> self(controller);
  controller->Tween({1.0f, 0.0f, k_barSeconds, delay, 0.0f, false,
                     [controller](float shown) { controller->SetBars(shown); },
                     [self, returnToZoom, onCinematicEnd = std::move(onCinematicEnd)] {
                       QVCinematicController* live = self.Get();
                       if (!live) return;
                       // The flag is cleared before the callbacks below run, so one of them can
                       // start the next cinematic straight away.
                       live->_isInCinematicMode = false;
                       if (platform::GameObject* root = live->RootContent.Get()) root->SetActive(false);
                       UIPanelManager::ShowHUD(true);
                       RestorePinchZoom();
                       if (GamePlace(live->Root.Get()).InLevelOrHome() && returnToZoom) ReturnToInitialZoom();
                       // The stored callback is taken out before it is called. It therefore runs
                       // once, and a new one stored during the call is not wiped.
                       if (Action stored = std::exchange(live->_onCinematicComplete, {})) stored();
                       if (onCinematicEnd) onCinematicEnd();
                     }});
}

void QVCinematicController::ZoomToSize(float zoom, float transitionTime) {
  QVCinematicController* controller = Instance();
  platform::Camera* camera = CameraManager::Camera();
  if (!controller || !camera) return;
  const float current = camera->orthographicSize();
  // Each zoom overwrites the size that ReturnToInitialZoom goes back to, so it has to be read
  // before the tween changes it.
  controller->_currentZoom = current;
  // A zoom below 1 counts as no change: at size 5, a zoom of 0.5 tweens from 5 to 5.
  const float target = zoom < 1.0f ? current : zoom;
  // The camera may be destroyed while the tween is still running, so each step checks the handle.
  const platform::Handle<platform::Camera> cameraHandle(camera);
  controller->Tween({current, target, transitionTime, 0.0f, 0.0f, true, [cameraHandle](float size) {
                       if (platform::Camera* live = cameraHandle.Get()) live->SetOrthographicSize(size);
                     }, {}});
}

void QVCinematicController::ReturnToInitialZoom() {
  QVCinematicController* controller = Instance();
  platform::Camera* camera = CameraManager::Camera();
  // A remembered size of zero or less is no size to return to, and the camera is left alone.
  if (!controller || !camera || controller->_currentZoom <= 0.0f) return;
  const platform::Handle<platform::Camera> cameraHandle(camera);
  // It starts from the size the camera has now, so a zoom that was cut short returns without a
  // jump, always in one second.
  controller->Tween({camera->orthographicSize(), controller->_currentZoom, 1.0f, 0.0f, 0.0f, true,
                     [cameraHandle](float size) {
                       if (platform::Camera* live = cameraHandle.Get()) live->SetOrthographicSize(size);
                     },
                     {}});
}

void QVCinematicController::OnOKClicked() {
  QVCinematicController* controller = Instance();
  if (!controller) return;
  if (platform::GameObject* animation = controller->_screenTakeoverAnimation.Get()) {
    controller->engine().Destroy(animation);
    controller->_screenTakeoverAnimation.Reset();
  }
  if (platform::GameObject* root = controller->RootContent.Get()) root->SetActive(false);
  if (platform::GameObject* takeover = controller->ScreenTakeoverUI.Get()) takeover->SetActive(false);
  // With this flag cleared, a later OnDestroy does not restore the HUD and pinch zoom a second
  // time on account of this takeover.
  controller->m_takeoverShown = false;
  UIPanelManager::ShowHUD(true);
  RestorePinchZoom();
  ReturnToInitialZoom();
}

}  // namespace ashvale
