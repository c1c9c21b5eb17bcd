#include "ui/shell/UISceneBuilder.h"

#include <utility>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/shell/UILayoutManager.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using State = UIPanelManager::State;

// The states that show a screen of their own; loading, the error scene and the unused level kind
// show none.
constexpr State kStatesWithLayout[] = {
    State::InHomeCampLevel,    State::InNormalLevel,   State::InChallengeLevel, State::InEventLevel,
    State::InDragonHouseLevel, State::InWorldMap,      State::InFriendCamp,     State::InDragonMissions,
    State::InArcadiaLevel,     State::InTreasureTower,
};

platform::GameObject* ToolkitPanel(platform::Engine& engine, const char* name, platform::Transform& parent, int depth) {
  platform::GameObject* object = engine.CreateGameObject(name, &parent);
  object->AddComponent<platform::UIPanel>()->SetDepth(depth);
  return object;
}

platform::GameObject* EngineRoot(platform::Engine& engine, const char* name, platform::Transform& parent) {
  platform::GameObject* object = engine.CreateGameObject(name, &parent);
  object->AddComponent<platform::RectTransform>()->Stretch();
  return object;
}

// Below every other toolkit panel (dialogs and HUDs from 0 up): what the toolkit shows stays above it.
constexpr int kDarkenatorPanelDepth = -1;

template <class W>
W* FillingWidget(platform::Engine& engine, const char* name, platform::Transform& parent) {
  platform::GameObject* object = engine.CreateGameObject(name, &parent);
  W* widget = object->AddComponent<W>();
  widget->SetAnchor(&parent.gameObject(), 0.0f, 0.0f, 0.0f, 0.0f);
  return widget;
}

void BuildTransitionScreen(platform::Engine& engine, platform::Transform& toolkitRoot, UIPanelManager& shell) {
  platform::GameObject* screen = ToolkitPanel(engine, "LoadTransitionScreen", toolkitRoot, 900);
  FillingWidget<platform::UISprite>(engine, "Background", screen->transform())
      ->SetSpriteName("LoadTransition_Background");
  auto* label = FillingWidget<platform::UILabel>(engine, "LoadTransitionLabel", screen->transform());
  auto* percent = FillingWidget<platform::UILabel>(engine, "LoadTransitionProgressLabel", screen->transform());
  platform::GameObject* barObject = engine.CreateGameObject("LoadTransitionProgressBar", &screen->transform());
  auto* bar = barObject->AddComponent<platform::UISlider>();
  auto* fill = FillingWidget<platform::UISprite>(engine, "Fill", barObject->transform());
  fill->SetSpriteName("LoadTransition_Bar");
  bar->SetForegroundWidget(fill);
  bar->SetValue(0.0f);
  screen->SetActive(false);
  shell.LoadTransitionScreen = screen;
  shell.LoadTransitionLabel = label;
  shell.LoadTransitionProgressLabel = percent;
  shell.LoadTransitionProgressBar = bar;
}

}  // namespace

std::string UISceneBuilder::LayoutTemplateName(const char* stateName) {
  return std::string("Layout_") + stateName;
}

void UISceneBuilder::Register(platform::Engine& engine, std::function<void(UIPanelManager&)> onBuilt) {
  engine.RegisterScene(UIPanelManager::k_uiSceneName, [onBuilt = std::move(onBuilt)](platform::Engine& e) {
    UIPanelManager* shell = Build(e);
    if (shell && onBuilt) onBuilt(*shell);
  });
  for (const State state : kStatesWithLayout) {
    const std::string name = LayoutTemplateName(ToString(state));
    engine.RegisterTemplate(name, [](platform::GameObject& object) {
      object.AddComponent<UILayoutRoot>();
      object.AddComponent<platform::UIWidget>();
    });
  }
}

UIPanelManager* UISceneBuilder::Build(platform::Engine& engine) {
  platform::GameObject* root = engine.CreateGameObject(k_rootName);
  root->SetActive(false);  // the shell wakes with its references set
  engine.DontDestroyOnLoad(root);
  auto* shell = root->AddComponent<UIPanelManager>();

  // The older toolkit: its root with the UI camera (showing the root's 720 pixels on the screen's
  // height), the panel roots, the darkening overlay and the transition screen.
  platform::GameObject* toolkit = engine.CreateGameObject(k_toolkitRootName, &root->transform());
  shell->NGUI_Root = toolkit->AddComponent<platform::UIRoot>();
  platform::GameObject* cameraObject = engine.CreateGameObject("UICamera", &toolkit->transform());
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->SetOrthographicSize(0.5f);
  shell->UiCamera = camera;
  platform::GameObject* hud = ToolkitPanel(engine, "NGUI_HUD", toolkit->transform(), 0);
  platform::GameObject* panel = ToolkitPanel(engine, "NGUI_Panel", toolkit->transform(), 50);
  platform::GameObject* modal = ToolkitPanel(engine, "NGUI_Modal", toolkit->transform(), 100);
  auto* darkenator = FillingWidget<platform::UISprite>(engine, "Darkenator", modal->transform());
  darkenator->SetSpriteName("Darkenator");
  darkenator->SetAlpha(0.6f);
  // Under a dialog that darkens the screen, a touch outside the dialog lands on the overlay: the UI
  // owns it (an outside-tap closer still hears it) and the board or the map under it does not. Its
  // own panel keeps it below every dialog's panel.
  darkenator->gameObject().AddComponent<platform::UIPanel>()->SetDepth(kDarkenatorPanelDepth);
  platform::UIToolkit::AddWidgetCollider(darkenator->gameObject());
  darkenator->gameObject().SetActive(false);
  shell->Darkenator = &darkenator->gameObject();
  platform::GameObject* freezeFrame = engine.CreateGameObject("FreezeFrame", &toolkit->transform());
  freezeFrame->SetActive(false);
  shell->FreezeFrame = freezeFrame;
  BuildTransitionScreen(engine, toolkit->transform(), *shell);

  // The engine UI: one screen canvas holding its panel roots, each filling the screen. Its screens
  // are laid out on a canvas of 1080 x 1920 units, which the scaler fits into every screen (the
  // longer side of a screen of another shape gets more units).
  platform::GameObject* canvasObject = engine.CreateGameObject(k_canvasName, &root->transform());
  canvasObject->AddComponent<platform::RectTransform>();
  auto* canvas = canvasObject->AddComponent<platform::Canvas>();
  canvas->SetSortingLayerName(UIPanelManager::UGUISortingLayer);
  canvasObject->AddComponent<platform::CanvasScaler>();
  canvasObject->AddComponent<platform::GraphicRaycaster>();
  platform::Transform& canvasRoot = canvasObject->transform();

  // The canvas draws its roots in child order. The dragon-missions screens lie over the HUD and
  // under the popup queue's dialogs, the tooltips and the tips, which they open over themselves.
  platform::GameObject* engineHud = EngineRoot(engine, "UGUI_HUD", canvasRoot);
  platform::GameObject* dragonMissions = EngineRoot(engine, "UGUI_DragonMissions", canvasRoot);
  // Its group is on only while the screens give way to a dialog of the popup queue.
  dragonMissions->AddComponent<platform::CanvasGroup>()->SetEnabled(false);
  shell->RootTransforms = {
      {UIPanelType::NGUI_HUD, hud},
      {UIPanelType::NGUI_Modal, modal},
      {UIPanelType::NGUI_Panel, panel},
      {UIPanelType::UGUI_HUD, engineHud},
      {UIPanelType::UGUI_Modal, EngineRoot(engine, "UGUI_Modal", canvasRoot)},
      {UIPanelType::UGUI_UpgradedModal, EngineRoot(engine, "UGUI_UpgradedModal", canvasRoot)},
      {UIPanelType::UGUI_Canvas, EngineRoot(engine, "UGUI_Canvas", canvasRoot)},
      {UIPanelType::UGUI_Tooltip, EngineRoot(engine, "UGUI_Tooltip", canvasRoot)},
      {UIPanelType::UGUI_Tometip_DensUI, EngineRoot(engine, "UGUI_Tometip_DensUI", canvasRoot)},
      {UIPanelType::UGUI_DragonMissions, dragonMissions},
  };

  // The layouts, one config per state that shows a screen.
  auto* layouts = root->AddComponent<UILayoutManager>();
  platform::GameObject* configs = engine.CreateGameObject("Layouts", &root->transform());
  for (const State state : kStatesWithLayout) {
    platform::GameObject* object = engine.CreateGameObject(ToString(state), &configs->transform());
    auto* config = object->AddComponent<UILayoutConfig>();
    config->Items.push_back({UIPanelType::NGUI_HUD, LayoutTemplateName(ToString(state))});
    layouts->Layouts.push_back({state, config});
  }
  shell->LayoutManager = layouts;
  shell->EnableFadeTransition = false;
  shell->EnableLegacyTransition = false;
  root->SetActive(true);
  return shell;
}

}  // namespace ashvale
