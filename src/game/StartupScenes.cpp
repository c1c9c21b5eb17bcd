#include "game/StartupScenes.h"

#include <utility>

#include "assets/RenderSnapshot.h"
#include "board/DirectUpgradeObject.h"
#include "core/JsonInteger.h"
#include "economy/rewards/Component_UGUI_ModalDialogW2EOrPurchase.h"
#include "game/AppLoader.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameLoader.h"
#include "game/LevelHudScene.h"
#include "game/LevelSceneTemplates.h"
#include "game/SetDoNotDestroy.h"
#include "game/Game.h"
#include "game/chinaterms/Modal_ChinaIDCheck.h"
#include "game/chinaterms/Modal_ChinaTOS.h"
#include "game/experiments/QVExperimentState.h"
#include "game/dialogs/Component_VictoryPopup_UGUI.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/shopv2/PremiumCurrencyMenu.h"
#include "game/shopv2/PremiumLandDialog.h"
#include "game/tips/TomeTipTemplates.h"
#include "game/widgets/Component_NGUI_ModalEarnChalice.h"
#include "game/widgets/VideoBooth.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "services/compliance/ui/ComplianceCanvas.h"
#include "ui/Modal_ForceUpdate.h"
#include "ui/consent/Modal_Consent.h"
#include "ui/shell/UILoadingScreen.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UISceneBuilder.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"
#include "ui/widgets/tooltips/TooltipManager.h"

namespace ashvale {
namespace {

constexpr platform::Vector3 kUIEffectsCameraPosition{0.0f, -1000.0f, -10.0f};
// The booth films far from the world and the UI effects, on layers of its own.
constexpr platform::Vector3 kVideoBoothPosition{0.0f, 2000.0f, 0.0f};
constexpr int kVideoBoothLayer = 30;
constexpr int kVideoBoothHiddenLayer = 31;

// The booth under the root: its orthographic camera (drawing only the booth's layer, switched on
// for each render) and its one preset, which anchors the subject in front of the camera and fits
// it to the picture.
VideoBooth* BuildVideoBooth(platform::Engine& engine, platform::Transform& root) {
  platform::GameObject* object = engine.CreateGameObject("VideoBooth", &root);
  object->transform().SetPosition(kVideoBoothPosition);
  platform::GameObject* cameraObject = engine.CreateGameObject("VideoBoothCamera", &object->transform());
  cameraObject->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->SetCullingMask(1u << kVideoBoothLayer);
  camera->SetEnabled(false);
  platform::GameObject* anchor = engine.CreateGameObject("VideoBoothAnchor", &object->transform());
  auto* booth = object->AddComponent<VideoBooth>();
  booth->FallbackCamera = camera;
  VideoBooth::Settings bestFit;
  bestFit.Name = "UGUI_BestFit";
  bestFit.Type = VideoBooth::SettingsType::UGUI_BestFit;
  bestFit.Anchor = anchor;
  bestFit.AutoScalingBehavior = VideoBooth::AutoScalingBehavior::ScaleToFitPreserveAspect;
  booth->AllSettings.push_back(bestFit);
  return booth;
}

}  // namespace

void StartupScenes::Register(platform::Engine& engine, Game::Boot boot) {
  VideoBooth::NameLayers(engine, kVideoBoothLayer, kVideoBoothHiddenLayer);
  engine.RegisterScene(kAppLoaderScene,
                       [](platform::Engine& e) { e.CreateGameObject("AppLoader")->AddComponent<AppLoader>(); });
  engine.RegisterScene(kGameLoaderScene,
                       [boot = std::move(boot)](platform::Engine& e) { BuildGameLoaderScene(e, boot); });
  // The UI scene, loaded additively by the first scene change.
  UISceneBuilder::Register(engine, [](UIPanelManager& shell) {
    shell.gameObject().AddComponent<TooltipManager>();
    // The engine-UI HUD keeps clear of notches and rounded corners at the sides and the top.
    if (platform::Transform* hud = UIPanelManager::GetRootTransform(UIPanelType::UGUI_HUD))
      hud->gameObject().AddComponent<Component_UGUI_CanvasSafeArea>()->SafeTop = true;
  });
  Modal_ForceUpdate::RegisterTemplate(engine);
  Modal_Consent::RegisterTemplate(engine);
  // The compliance dialogs' canvas, which the compliance service puts over every screen.
  ComplianceCanvas::RegisterTemplates(engine);
  Modal_ChinaTOS::RegisterTemplate(engine);
  // The China sign-in's real-name form keeps its reminder while open (the China funnel's minutes).
  Modal_ChinaIDCheck::Reminder reminder;
  reminder.notifications = []() -> QVNotifications* {
    Game* game = Game::Instance();
    return game ? game->Notifications() : nullptr;
  };
  reminder.minutes = []() -> std::optional<int> {
    const auto& funnel = QVExperimentState::Data().ChinaFunnel;
    if (!funnel || !funnel->is_object() || !funnel->contains("RidReminder")) return std::nullopt;
    const nlohmann::json& minutes = (*funnel)["RidReminder"];
    if (!minutes.is_number_integer()) return std::nullopt;
    return JsonIntegerOf<int>(minutes);
  };
  Modal_ChinaIDCheck::RegisterTemplate(engine, std::move(reminder));
  Modal_ChinaAppleLoginPrompt::RegisterTemplate(engine);
  // The scene the app passes through when it quits from the terms dialog.
  engine.RegisterScene(Modal_ChinaTOS::kTerminateScene, [](platform::Engine&) {});
  PlainDialogTemplates::Register(engine);
  TomeTipTemplates::Register(engine);
  Component_VictoryPopup_UGUI::RegisterTemplate(engine);
  Component_UGUI_ModalDialogW2EOrPurchase::RegisterTemplate(engine);
  RenderSnapshot::RegisterTemplate(engine);
  LevelHudScene::RegisterDialogTemplates(engine);
  // The older chalice dialogs.
  Component_NGUI_ModalEarnChalice::RegisterTemplate(engine);
  // The temples' upgrade button and confirmation.
  Component_NGUI_DirectUpgrade::RegisterTemplate(engine);
  Component_NGUI_ModalUpgradeConfirm::RegisterTemplate(engine);
  // The older gem shop and the premium land dialog.
  Component_NGUI_PremiumCurrencyMenu::RegisterTemplates(engine);
  Component_NGUI_PremiumLand::RegisterTemplate(engine);
}

void StartupScenes::BuildGameLoaderScene(platform::Engine& engine, const Game::Boot& boot) {
  platform::GameObject* loaderObject = engine.CreateGameObject("GameLoader");
  platform::Transform* root = &loaderObject->transform();
  GameLoader::Widgets widgets;
  platform::GameObject* container = engine.CreateGameObject("ProgressBarContainer", root);
  container->SetActive(false);  // shown with the splash
  widgets.m_progressBarContainer = container;
  widgets.m_loadProgressBar =
      engine.CreateGameObject("LoadProgressBar", &container->transform())->AddComponent<platform::ProgressBar>();
  widgets.m_loadingFlavorText = engine.CreateGameObject("LoadingFlavorText", root)->AddComponent<platform::TextLabel>();
  widgets.m_loadingInfoText = engine.CreateGameObject("LoadingInfoText", root)->AddComponent<platform::TextLabel>();
  widgets.m_loadingDotDotDotText =
      engine.CreateGameObject("LoadingDotDotDotText", root)->AddComponent<platform::TextLabel>();
  // The loading screen is the loader's first, and stays for every later scene change.
  UILoadingScreen::Build(engine);
  GameLoader* loader = loaderObject->AddComponent<GameLoader>(std::move(widgets));

  // The UI's event system lives as long as the game root: every scene's UI takes touches through it.
  if (!platform::EventSystem::Current(engine)) {
    platform::GameObject* events = engine.CreateGameObject("EventSystem");
    events->AddComponent<SetDoNotDestroy>();
    events->AddComponent<platform::EventSystem>();
  }

  platform::GameObject* gameObject = engine.CreateGameObject("Game");
  gameObject->AddComponent<SetDoNotDestroy>();
  // The screen shown when the save cannot be used stays with the root; it is set before the root
  // wakes, since the start of the services may already need it.
  platform::GameObject* fatalPopup = engine.CreateGameObject("FatalFailurePopup", &gameObject->transform());
  fatalPopup->SetActive(false);
  // The camera of the interface effects stays with the root, away from the game's world.
  platform::GameObject* effectsCamera = engine.CreateGameObject("UIVFX_Camera", &gameObject->transform());
  effectsCamera->transform().SetPosition(kUIEffectsCameraPosition);
  effectsCamera->AddComponent<platform::Camera>();
  gameObject->SetActive(false);
  Game* game = gameObject->AddComponent<Game>(boot);
  game->fatalFailurePopup = fatalPopup;
  game->UIVFX_Camera = effectsCamera->GetComponent<platform::Camera>();
  game->VideoBooth = BuildVideoBooth(engine, gameObject->transform());
  gameObject->SetActive(true);
  loader->Root = game->Link();
  RegisterPlaces(engine, game->Link());
}

void StartupScenes::RegisterPlaces(platform::Engine& engine, const GameRootLink& root) {
  // A level (its board is built by the level) and the world map, each built for the root.
  engine.RegisterScene("Scene_Level", [root](platform::Engine& e) { LevelSceneTemplates::BuildLevelScene(e, root); });
  engine.RegisterScene("Scene_WorldMap", [root](platform::Engine& e) {
    if (const auto& build = GameContext::FeaturesOf(root.Get()).worldMap.buildScene) build(e, root);
  });
}

}  // namespace ashvale
