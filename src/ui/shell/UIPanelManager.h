#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ContextSlot.h"
#include "core/QuorEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/shell/UIPanelType.h"

namespace platform {
class Camera;
class GameObject;
class Transform;
class UILabel;
class UIRoot;
class UISlider;
}  // namespace platform

namespace ashvale {

class UILayoutManager;
class UILayoutRoot;

// The UI shell: the component of the additive UI scene that owns the UI camera, the older toolkit's
// root and one root per kind of panel, and swaps the layouts of each UI state as the game moves
// between its places. It drives the load transition of a scene change, the HUD's visibility and the
// darkening overlay behind dialogs. Every operation is static and does nothing (or answers the
// default) while the UI scene has no shell; what outlives the shell (the UI state, the transition's
// step) is the UIShellState in use (below). Main thread only.
class UIPanelManager final : public platform::Component {
 public:
  enum class State : std::int32_t {
    Uninitialized = 0,
    LoadingScene = 1,
    InHomeCampLevel = 2,
    InNormalLevel = 3,
    InChallengeLevel = 4,
    InEventLevel = 5,
    InDragonHouseLevel = 6,
    InWorldMap = 7,
    InFriendCamp = 8,
    InDragonMissions = 9,
    ErrorScene = 10,
    InArcadiaLevel = 11,
    InFertileFieldsLevel = 12,
    InTreasureTower = 13,
  };

  struct RootTransform {
    UIPanelType PanelType = UIPanelType::NGUI_HUD;
    platform::Handle<platform::GameObject> Root;
  };

  static constexpr const char* k_uiSceneName = "Scene__UI";
  static constexpr const char* UGUISortingLayer = "Screen UI";
  static constexpr const char* HUDSortingLayer = "HUD";
  static constexpr float AspectCutoffFor16x9 = 1.6777778f;

  UIPanelManager() : platform::Component(platform::Ticks::None) {}
  ~UIPanelManager() override;

  // Set by the UI scene's builder, in the order the scene declares them.
  platform::Handle<UILayoutManager> LayoutManager;
  platform::Handle<platform::Camera> UiCamera;
  std::vector<RootTransform> RootTransforms;
  // The loading screen fades out when hidden.
  bool EnableFadeTransition = false;
  // The shell's own transition screen stands in for the loading screen.
  bool EnableLegacyTransition = false;
  platform::Handle<platform::GameObject> LoadTransitionScreen;
  platform::Handle<platform::UILabel> LoadTransitionLabel;
  platform::Handle<platform::UILabel> LoadTransitionProgressLabel;
  platform::Handle<platform::UISlider> LoadTransitionProgressBar;
  platform::Handle<platform::GameObject> Darkenator;
  platform::Handle<platform::GameObject> FreezeFrame;  // kept by the scene; no code uses it
  platform::Handle<platform::UIRoot> NGUI_Root;

  // Every UI state change, after the state's layouts are in place (the same state set again
  // included), on the UIShellState in use.
  static QuorEvent<State>& StateChanged();

  static UIPanelManager* Instance() { return s_instance; }
  static bool Exists() { return s_instance != nullptr; }
  static State ActiveState();
  // The root of that panel kind, or none (logged).
  static platform::Transform* GetRootTransform(UIPanelType type);
  // The dialog scale: the engine-UI dialogs root's local scale, (1, 1, 1) without one.
  static platform::Vector3 PopupScale();
  static AspectRatio DeviceAspectRatio();

  // A scene change: started once when the load begins, then polled once a frame with the target
  // place's state until it answers true (at once when no transition runs, leaving the state alone).
  static void StartSceneTransition(const std::string& loadingText);
  static bool UpdateSceneTransition(State target);
  static void ShowLoadTransition(const std::string& loadingText);
  // Hides the load transition; then sets the state unless it is Uninitialized.
  static void HideLoadTransition(State state);
  // The transition screen's bar and percentage ("{0}%", rounded up, only with a loading text).
  static void SetLoadProgress(float progress, const std::string& loadingText);

  static void ShowHUD(bool show);
  static void HideHUD() { ShowHUD(false); }
  // Both HUD roots are active (false without a shell).
  static bool IsHUDShown();
  static void ShowDarkenator(bool show);
  // The popup queue's dialog on screen, of that panel kind, over the dragon-missions screens. An
  // engine-UI dialog's root draws over theirs; under a dialog of the older toolkit, which the engine
  // UI would cover and whose taps it would take, they give way (not drawn, taps pass) as a stacked
  // dialog hides the one it covers. ReleaseScreensFromDialog brings them back once the queue has no
  // dialog on screen.
  static void PlaceScreensUnderDialog(UIPanelType dialogPanel);
  static void ReleaseScreensFromDialog();
  // The freeze frame is not the shell's to show: no effect.
  static void ShowFreezeFrame(bool /*show*/) {}
  static platform::Camera* GetUiCamera();
  static platform::UIRoot* GetNGUIRoot();
  // Loads the UI scene additively, at most once per run.
  static void LoadUIScene();

  // The layout roots of the current state.
  const std::vector<platform::Handle<UILayoutRoot>>& ActiveLayouts() const { return _activeLayouts; }
  static bool IsTransitionRunning();
  // Back to the start of a run (a new engine in the same process): the UIShellState in use forgets
  // its state, tells no one (its listeners stay).
  static void Reset();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void _SetState(State state);
  void ClearLayout();
  void LoadLayout(State state);
  void ShowTransitionHere(const std::string& loadingText);
  void HideTransitionHere();

  std::vector<platform::Handle<UILayoutRoot>> _activeLayouts;

  // The shell of the UI scene (one per engine).
  static inline UIPanelManager* s_instance = nullptr;
};

const char* ToString(UIPanelManager::State state);

// What the UI shell keeps whichever shell component is up: the UI state, the load transition's step,
// whether the UI scene was loaded (or is loading) this run, the device's aspect ratio once asked and
// who listens to state changes. UIPanelManager's static calls work on the one of the game context in
// use (ContextSlot), else on the process one; a fresh one is a run's start. Main thread only.
struct UIShellState {
  static UIShellState& Current() { return ContextSlot<UIShellState>::Current(); }

  UIPanelManager::State activeState = UIPanelManager::State::Uninitialized;
  bool isLoadingUIScene = false;
  bool didLoadUIScene = false;
  int sceneTransitionStep = 0;
  AspectRatio aspectRatio = AspectRatio::Undefined;
  // Every UI state change, after the state's layouts are in place (the same state set again included).
  QuorEvent<UIPanelManager::State> StateChanged;
};

}  // namespace ashvale
