/*
 * Keeps the UI in step with the game's places: a state change destroys the old layouts, builds the
 * new ones under the shell's roots, sets the HUD and then tells the listeners. The static calls
 * work on two things: the shell component last awoken, which may be absent, and the UIShellState
 * in use, which holds the state and the transition step without it. A scene change runs
 * StartSceneTransition once and then polls UpdateSceneTransition, which loads the UI scene if no
 * shell exists, sets the target state and hides the loading screen. State changes go through
 * _SetState, so the order of clearing, loading and notifying is kept in one place.
 */
#include "ui/shell/UIPanelManager.h"

#include <cmath>

#include "net/Logger.h"
#include "ui/shell/DensShellHooks.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "ui/shell/UILayoutManager.h"
#include "ui/shell/UILoadingScreen.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create<UIPanelManager>();
  return s_log;
}

// Looked up again on each use, because the state belongs to the context in use; a reference kept
// across a context switch would write to the wrong one.
UIShellState& S() { return UIShellState::Current(); }

}  // namespace

// The names are more than log text: the scene builder forms template names from them, for example
// "Layout_InWorldMap".
const char* ToString(UIPanelManager::State state) {
  using S = UIPanelManager::State;
  switch (state) {
    case S::Uninitialized:
      return "Uninitialized";
    case S::LoadingScene:
      return "LoadingScene";
    case S::InHomeCampLevel:
      return "InHomeCampLevel";
    case S::InNormalLevel:
      return "InNormalLevel";
    case S::InChallengeLevel:
      return "InChallengeLevel";
    case S::InEventLevel:
      return "InEventLevel";
    case S::InDragonHouseLevel:
      return "InDragonHouseLevel";
    case S::InWorldMap:
      return "InWorldMap";
    case S::InFriendCamp:
      return "InFriendCamp";
    case S::InDragonMissions:
      return "InDragonMissions";
    case S::ErrorScene:
      return "ErrorScene";
    case S::InArcadiaLevel:
      return "InArcadiaLevel";
    case S::InFertileFieldsLevel:
      return "InFertileFieldsLevel";
    case S::InTreasureTower:
      return "InTreasureTower";
  }
  return "?";
}

// Clears the pointer only if it still names this shell. When shell B has woken after shell A,
// destroying A must leave B registered.
UIPanelManager::~UIPanelManager() {
  if (s_instance == this) s_instance = nullptr;
}

void UIPanelManager::Awake() {
  // A later shell replaces an earlier one.
  s_instance = this;
}

void UIPanelManager::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

// Clearing didLoadUIScene lets LoadUIScene run again, and the undefined aspect ratio makes the
// next query measure the camera afresh.
void UIPanelManager::Reset() {
  S().activeState = State::Uninitialized;
  S().isLoadingUIScene = false;
  S().didLoadUIScene = false;
  S().sceneTransitionStep = 0;
  S().aspectRatio = AspectRatio::Undefined;
}

QuorEvent<UIPanelManager::State>& UIPanelManager::StateChanged() { return S().StateChanged; }
UIPanelManager::State UIPanelManager::ActiveState() { return S().activeState; }
bool UIPanelManager::IsTransitionRunning() { return S().sceneTransitionStep != 0; }

platform::Transform* UIPanelManager::GetRootTransform(UIPanelType type) {
  UIPanelManager* shell = s_instance;
  if (!shell) return nullptr;
  // The tips over the dens screens go into the dens UI's container while it exists, else into the
  // shell's own root.
  if (type == UIPanelType::UGUI_Tometip_DensUI)
    if (platform::Transform* dens = DensShellHooks::DensTipRoot()) return dens;
  // The first entry of the kind decides. An entry whose object is gone answers null without a log
  // line; the error is logged only when no entry has the kind.
  for (const RootTransform& entry : shell->RootTransforms) {
    if (entry.PanelType != type) continue;
    platform::GameObject* root = entry.Root.Get();
    return root ? &root->transform() : nullptr;
  }
  Log().Error(std::string("Unhandled panel type: ") + ToString(type));
  return nullptr;
}

platform::Vector3 UIPanelManager::PopupScale() {
  if (!s_instance) return {1.0f, 1.0f, 1.0f};
  for (const RootTransform& entry : s_instance->RootTransforms) {
    if (entry.PanelType != UIPanelType::UGUI_Modal) continue;
    const platform::GameObject* root = entry.Root.Get();
    return root ? root->transform().localScale() : platform::Vector3{1.0f, 1.0f, 1.0f};
  }
  return {1.0f, 1.0f, 1.0f};
}

// Measured once and then kept in the shell state: an aspect of 1.78 lies above the cutoff and
// gives Aspect16x9, 1.6 gives Aspect4x3.
AspectRatio UIPanelManager::DeviceAspectRatio() {
  if (S().aspectRatio != AspectRatio::Undefined) return S().aspectRatio;
  const platform::Camera* main = platform::Camera::Main();
  if (!main) {
    Log().Error("Tried to query aspect ratio but there is no main camera in the scene!");
    // This fallback is not stored, so a later call can still measure once a main camera exists.
    return AspectRatio::Aspect16x9;
  }
  S().aspectRatio = main->aspect() < AspectCutoffFor16x9 ? AspectRatio::Aspect4x3 : AspectRatio::Aspect16x9;
  return S().aspectRatio;
}

void UIPanelManager::StartSceneTransition(const std::string& loadingText) {
  // Set before the screen is shown, so listeners told of LoadingScene already see a running
  // transition.
  S().sceneTransitionStep = 1;
  ShowLoadTransition(loadingText);
}

// Takes at most one step per call. With a shell present the steps go 1, 3, 5, 6, 7, 0 and the
// fifth poll answers true; when the UI scene has to be loaded first, step 3 repeats until the
// shell exists and step 4 adds one more poll.
bool UIPanelManager::UpdateSceneTransition(State target) {
  switch (S().sceneTransitionStep) {
    case 0:
      return true;
    case 1:
      S().sceneTransitionStep = 3;
      return false;
    case 3:
      // The flag tells a shell this transition waited for, which passes through step 4, from one
      // that was there already, which goes straight to step 5.
      if (S().isLoadingUIScene) {
        if (Exists()) {
          S().isLoadingUIScene = false;
          S().sceneTransitionStep = 4;
        }
      } else if (Exists()) {
        S().sceneTransitionStep = 5;
      } else {
        S().isLoadingUIScene = true;
        LoadUIScene();
      }
      return false;
    case 4:
      S().sceneTransitionStep = 5;
      return false;
    case 5:
      // The target's layouts are built while the loading screen still covers them; it is hidden
      // two polls later, at step 7.
      _SetState(target);
      S().sceneTransitionStep = 6;
      return false;
    case 6:
      S().sceneTransitionStep = 7;
      return false;
    case 7:
      S().sceneTransitionStep = 0;
      // Uninitialized means "leave the state alone" here, since step 5 has already set the target.
      HideLoadTransition(State::Uninitialized);
      return true;
    default:
      // Step 2 is never set; an unknown step ends the transition rather than hanging the load.
      Log().Error("Invalid scene transition step " + std::to_string(S().sceneTransitionStep));
      S().sceneTransitionStep = 0;
      HideLoadTransition(State::Uninitialized);
      return true;
  }
}

void UIPanelManager::LoadUIScene() {
  if (S().didLoadUIScene) return;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  // Set only once an engine is found, so a call made too early can be repeated. From then on
  // further calls do nothing until Reset.
  S().didLoadUIScene = true;
  engine->LoadSceneAdditive(k_uiSceneName);
}

void UIPanelManager::ShowLoadTransition(const std::string& loadingText) {
  // Comes first for both kinds of screen: it clears the old place's layouts and hides the HUD,
  // even when the shell's own transition screen is used.
  _SetState(State::LoadingScene);
  if (s_instance && s_instance->EnableLegacyTransition) {
    s_instance->ShowTransitionHere(loadingText);
    return;
  }
  UILoadingScreen::Show(loadingText, LoadingScreenFade::Instant);
}

void UIPanelManager::ShowTransitionHere(const std::string& loadingText) {
  UIUtils::SafeSetActive(LoadTransitionScreen.Get(), true);
  if (platform::UILabel* label = LoadTransitionLabel.Get()) label->SetText(loadingText);
  if (platform::UISlider* bar = LoadTransitionProgressBar.Get()) bar->SetValue(0.0f);
  if (platform::UILabel* label = LoadTransitionProgressLabel.Get()) label->SetText("");
}

void UIPanelManager::HideLoadTransition(State state) {
  // Both the shell's own screen and the loading screen are told to hide, whichever of them was
  // shown.
  if (s_instance) s_instance->HideTransitionHere();
  // Without a shell the loading screen is hidden as a shell with the scene's settings would.
  const bool fade = s_instance && s_instance->EnableFadeTransition;
  const bool legacy = s_instance && s_instance->EnableLegacyTransition;
  UILoadingScreen::Hide(fade ? LoadingScreenFadeOut::FadeOut : LoadingScreenFadeOut::Instant,
                        legacy ? LoadingScreenAfterHide::Destroy : LoadingScreenAfterHide::Keep);
  DensShellHooks::RefreshDensTab();
  if (state != State::Uninitialized) _SetState(state);
}

void UIPanelManager::HideTransitionHere() {
  UIUtils::SafeSetActive(LoadTransitionScreen.Get(), false);
}

void UIPanelManager::SetLoadProgress(float progress, const std::string& loadingText) {
  UIPanelManager* shell = s_instance;
  if (!shell) return;
  if (platform::UISlider* bar = shell->LoadTransitionProgressBar.Get()) bar->SetValue(progress);
  std::string percent;
  // Rounded up, so 0.425 gives "43%". Zero progress or an empty loading text blanks the label,
  // while the bar still takes the value.
  if (progress > 0.0f && !loadingText.empty())
    percent = std::to_string(static_cast<int>(std::ceil(progress * 100.0f))) + "%";
  if (platform::UILabel* label = shell->LoadTransitionProgressLabel.Get()) label->SetText(percent);
}

// The order matters: old layouts go first, the state is stored before the new ones load, and
// listeners run last, so they find the state, layouts and HUD in place. Without a shell the state
// is still stored and announced.
void UIPanelManager::_SetState(State state) {
  UIPanelManager* shell = s_instance;
  if (shell) shell->ClearLayout();
  S().activeState = state;
  if (shell) shell->LoadLayout(state);
  switch (state) {
    case State::LoadingScene:
    case State::ErrorScene:
      ShowHUD(false);
      break;
    case State::Uninitialized:
    case State::InFertileFieldsLevel:
      // These two states leave the HUD as the previous state had it.
      break;
    default:
      ShowHUD(true);
      break;
  }
  S().StateChanged.Invoke(state);
}

void UIPanelManager::ShowHUD(bool show) {
  if (UIPanelManager* shell = s_instance) {
    for (const RootTransform& entry : shell->RootTransforms)
      if (entry.PanelType == UIPanelType::NGUI_HUD || entry.PanelType == UIPanelType::UGUI_HUD)
        UIUtils::SafeSetActive(entry.Root.Get(), show);
    // Hiding the HUD takes the darkening overlay with it, but showing the HUD does not bring the
    // overlay back.
    if (!show) ShowDarkenator(false);
  }
  // Every call asks the dens UI to create its instance.
  DensShellHooks::CreateDensUI();
}

bool UIPanelManager::IsHUDShown() {
  UIPanelManager* shell = s_instance;
  if (!shell) return false;
  bool any = false;
  for (const RootTransform& entry : shell->RootTransforms) {
    if (entry.PanelType != UIPanelType::NGUI_HUD && entry.PanelType != UIPanelType::UGUI_HUD) continue;
    const platform::GameObject* root = entry.Root.Get();
    // One missing or inactive HUD root is enough for false. The final answer is true only if at
    // least one HUD entry was found.
    if (!root || !root->activeSelf()) return false;
    any = true;
  }
  return any;
}

void UIPanelManager::ShowDarkenator(bool show) {
  if (s_instance) UIUtils::SafeSetActive(s_instance->Darkenator.Get(), show);
}

namespace {

// The group of the shell's dragon-missions root (made, switched off, when the scene gave it none);
// none without that root. It is on only while the screens give way to a dialog.
platform::CanvasGroup* DragonMissionsGroup(const UIPanelManager& shell) {
  for (const UIPanelManager::RootTransform& entry : shell.RootTransforms) {
    if (entry.PanelType != UIPanelType::UGUI_DragonMissions) continue;
    platform::GameObject* root = entry.Root.Get();
    if (!root) return nullptr;
    platform::CanvasGroup* group = root->GetComponent<platform::CanvasGroup>();
    if (group) return group;
    group = root->AddComponent<platform::CanvasGroup>();
    // A new group starts switched off, so creating it does not change how the screens look or take
    // taps.
    group->SetEnabled(false);
    return group;
  }
  return nullptr;
}

}  // namespace

void UIPanelManager::PlaceScreensUnderDialog(UIPanelType dialogPanel) {
  platform::CanvasGroup* group = s_instance ? DragonMissionsGroup(*s_instance) : nullptr;
  if (!group) return;
  // An engine-UI dialog's root draws over theirs already: the group stays off.
  const bool givesWay = IsToolkitPanel(dialogPanel);
  // Alpha and raycasts are written every time, but enabling the group is what makes them count:
  // NGUI_Modal switches it on, UGUI_Modal switches it off.
  group->SetAlpha(0.0f);
  group->SetBlocksRaycasts(false);
  group->SetEnabled(givesWay);
}

void UIPanelManager::ReleaseScreensFromDialog() {
  platform::CanvasGroup* group = s_instance ? DragonMissionsGroup(*s_instance) : nullptr;
  if (group) group->SetEnabled(false);
}

platform::Camera* UIPanelManager::GetUiCamera() {
  return s_instance ? s_instance->UiCamera.Get() : nullptr;
}

platform::UIRoot* UIPanelManager::GetNGUIRoot() {
  return s_instance ? s_instance->NGUI_Root.Get() : nullptr;
}

void UIPanelManager::ClearLayout() {
  for (const platform::Handle<UILayoutRoot>& layout : _activeLayouts)
    if (UILayoutRoot* live = layout.Get()) engine().Destroy(&live->gameObject());
  _activeLayouts.clear();
  // Screens placed on the dynamic roots never outlive a state.
  for (const UIPanelType type :
       {UIPanelType::UGUI_DragonMissions, UIPanelType::UGUI_Tooltip, UIPanelType::UGUI_Canvas}) {
    platform::Transform* root = GetRootTransform(type);
    if (!root) continue;
    // Runs from the last child to the first, so the remaining indexes stay valid even if a
    // destroyed child leaves the list at once.
    for (int i = root->childCount() - 1; i >= 0; --i) engine().Destroy(&root->GetChild(i)->gameObject());
  }
}

void UIPanelManager::LoadLayout(State state) {
  const UILayoutManager* manager = LayoutManager.Get();
  const UILayoutManager::Layout* layout = manager ? manager->TryGetLayout(state) : nullptr;
  const UILayoutConfig* config = layout ? layout->Config.Get() : nullptr;
  // A state without a layout, such as LoadingScene, is normal and is not logged.
  if (!config) return;
  // A bad item is logged and skipped; the rest of the layout still loads.
  for (const UILayoutConfig::LayoutItem& item : config->Items) {
    platform::Transform* root = GetRootTransform(item.Anchor);
    const std::string where =
        std::string("Invalid layout, state=") + ToString(state) + ", root=" + ToString(item.Anchor) + ".  ";
    if (!root) {
      Log().Error(where + "Root transform is null.");
      continue;
    }
    if (item.Prefab.empty()) {
      Log().Error(where + "Layout prefab is null.");
      continue;
    }
    platform::GameObject* instance =
        engine().HasTemplate(item.Prefab) ? engine().InstantiateTemplate(item.Prefab, root) : nullptr;
    UILayoutRoot* layoutRoot = instance ? instance->GetComponent<UILayoutRoot>() : nullptr;
    if (!layoutRoot) {
      Log().Error("Failed to load layout root prefab: " + item.Prefab);
      // Without a UILayoutRoot the instance could not be tracked in _activeLayouts, so it is
      // destroyed here instead of staying under the root.
      if (instance) engine().Destroy(instance);
      continue;
    }
    if (IsToolkitPanel(item.Anchor)) {
      // A toolkit layout fills its root.
      if (platform::UIWidget* widget = instance->GetComponent<platform::UIWidget>()) {
        widget->SetAnchor(&root->gameObject(), 0.0f, 0.0f, 0.0f, 0.0f);
        widget->UpdateAnchors();
      }
    } else if (item.Anchor == UIPanelType::UGUI_Canvas) {
      // Only a canvas without a camera gets the shell's UI camera; one that brings its own keeps
      // it.
      if (platform::Canvas* canvas = instance->GetComponentInChildren<platform::Canvas>(platform::IncludeInactive::Yes);
          canvas && !canvas->worldCamera())
        canvas->SetWorldCamera(UiCamera.Get());
    }
    // Switched on last, after its anchors or camera are set, then recorded so that the next
    // ClearLayout destroys it.
    instance->SetActive(true);
    _activeLayouts.emplace_back(layoutRoot);
  }
}

}  // namespace ashvale
