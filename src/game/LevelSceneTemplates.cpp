#include "game/LevelSceneTemplates.h"

#include <memory>
#include <string>

#include "board/Cell.h"
#include "board/Component_AlarmBonus.h"
#include "board/Component_BurstToTarget.h"
#include "board/Component_ConfirmButton.h"
#include "board/Component_Constructible.h"
#include "board/Component_KeyIndicator.h"
#include "board/Component_LifeParticle.h"
#include "board/Component_NeighborHealer.h"
#include "board/Component_ObjectContainer.h"
#include "board/Component_ParticleEffects.h"
#include "board/Component_ProgressMeter.h"
#include "board/Component_ShakeWatcher.h"
#include "board/DrawnObject.h"
#include "board/FogAreaTemplates.h"
#include "board/MapData.h"
#include "board/MapTileLayerID.h"
#include "board/QVAlarmClockManager.h"
#include "board/SmallBehaviours.h"
#include "board/TiledTile.h"
#include "board/VarurezuMonument.h"
#include "board/WorkableOn.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "game/BoardObjectIdles.h"
#include "game/CameraManager.h"
#include "game/GameContext.h"
#include "game/Component_TomeTipObj.h"
#include "game/HintController.h"
#include "game/InWorldLabelTemplates.h"
#include "game/LevelBackground.h"
#include "game/LevelHudScene.h"
#include "game/QVCinematicController.h"
#include "game/SeasonalDecorationTemplates.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/effects/FloatingTextManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/CloseWithExternalTap.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {
namespace {

// The orthographic size of the level camera at its start.
constexpr float k_levelCameraSize = 14.0f;

constexpr const char* k_plainTemplates[] = {
    "CellSide_BrownRock",       "Highlight_Red1x1",           "Loot_Orb_1_Root",
    "Highlight_SelectedObject", "Highlight_SelectedObject1x1", "Highlight_Yellow1x1", "Highlight_Brown1x1",
    "Highlight Circle",
};

// The effects over the HUD, which nothing removes: a goal's progress and completion, a currency
// landing on its bar, the chalice purchase. Each removes itself after k_uiEffectSeconds.
constexpr const char* k_uiEffectTemplates[] = {
    "ParticleRoot_GoalProgressUI", "ParticleRoot_GoalCompleteUI",
    "ParticleRoot_EmblemHitUI",    "ParticleRoot_StoneHitUI",     "ParticleRoot_PremiumHitUI",
    "ParticleRoot_EnergyHitUI",    "ParticleRoot_ChalicePurchase",
    "JeweledEgg_RevealFX",         "DecisionEgg_RevealFX",
};
constexpr float k_uiEffectSeconds = 2.0f;

// The bursts that merges, taps, chests, sales and dragons play on the board: one particle effect
// that removes itself after k_burstSeconds.
constexpr const char* k_burstEffectTemplates[] = {
    // Dead land: a life particle's hit, healed land, the neighbour healer's pulse.
    "ParticleRoot_LifeParticleHit", "ParticleRoot_LifeParticleHitEnemy", "ParticleRoot_TileRestored",
    "ParticleRoot_NeighborHealPulse",
    "ParticleRoot_MatchLow",      "ParticleRoot_ShopBuyImpact",   "ParticleRoot_OpenChest1",
    "ParticleRoot_EarthImpact",   "ParticleRoot_ChestUnlock",     "ParticleRoot_SellOrTrash",
    "ParticleRoot_SellOrTrash_Dust", "ParticleRoot_SpawnLife",    "ParticleRoot_Build",
    "ParticleRoot_UserDirectedAction",
    // A dragon's harvest and build strokes on the object it works.
    "ParticleRoot_HarvestActivity", "ParticleRoot_BuildActivity",
    // An object given to a beacon lands on it; a coin or chooser lands in the wishing well.
    "ItemHitFX", "ItemHit_WW_FX",
};
constexpr float k_burstSeconds = 1.0f;

// The looped effects the board keeps and removes itself (a keyhole's pending match, a deadening
// tile, the dying level).
constexpr const char* k_loopedEffectTemplates[] = {
    "ParticleRoot_KeyholePendingMatch",
    "ParticleRoot_TileDeadeningInProgress",
    "ParticleRoot_LevelIsDying",
    // The trail of an object flying to a beacon or the wishing well (it goes with the object).
    "ItemTrailFX", "ItemTrail_WW_FX",
};

constexpr std::string_view k_tomeTipTapCall = "CustomCall_TomeTipTapped";

void AttachTomeTipObject(platform::GameObject& go) {
  auto* tome = go.AddComponent<Component_TomeTipObj>();
  tome->m_drawnObject = go.GetComponent<DrawnObject>();
  platform::GameObject* arrow = go.engine().CreateGameObject("TomeTipPointer", &go.transform());
  arrow->transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
  arrow->AddComponent<BouncingArrow>(HelpArrowTypeID::TomeTipPointer, arrow);
  tome->m_bouncingArrow = arrow;
  platform::GameObject* blocker = go.engine().CreateGameObject("BlockAllInput", &go.transform());
  blocker->SetActive(false);
  tome->m_blockAllInputObject = blocker;
  // The container registers with the board object it is a child of.
  platform::GameObject* holder = go.engine().CreateGameObject("ObjectContainer", &go.transform());
  platform::GameObject* question = go.engine().CreateGameObject("QuestionMark", &holder->transform());
  question->transform().SetLocalPosition({0.0f, 0.8f, 0.0f});
  holder->AddComponent<Component_ObjectContainer>()->m_object = question;
}

}  // namespace

void LevelSceneTemplates::RegisterFor(platform::Engine& engine, const MapData& map, const BoardContext& context) {
  if (const TileLayer* ground = map.GetLayer(MapTileLayerID::Ground)) {
    for (std::int32_t x = 0; x < ground->Width(); ++x) {
      for (std::int32_t y = 0; y < ground->Height(); ++y) {
        const TiledTile* tile = ground->At(x, y);
        if (!tile || tile->PrefabName.empty() || engine.HasTemplate(tile->PrefabName)) continue;
        engine.RegisterTemplate(tile->PrefabName, [](platform::GameObject& go) { go.AddComponent<Cell>(); });
      }
    }
  }
  RegisterObjectTemplates(engine, context);
}

void LevelSceneTemplates::RegisterObjectTemplates(platform::Engine& engine, const BoardContext& context) {
  // The dragons' templates first: a dragon kind's name is its visual, not a board object.
  CreatureSceneTemplates::RegisterFor(engine);
  // The fog areas' objects carry their fog area beside the drawn object.
  FogAreaTemplates::RegisterFor(engine, context);
  // The cloud-dungeon key indicator carries its indicator component; its popups.
  Component_KeyIndicator::RegisterTemplatesFor(engine, context);
  // The seasonal decorations carry their globe and hat.
  SeasonalDecorationTemplates::RegisterFor(engine);
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
    if (!definition || engine.HasTemplate(name)) continue;
    std::shared_ptr<const MatchObjectDefinition> bound = definition;
    engine.RegisterTemplate(name,
                            [bound](platform::GameObject& go) {
                              go.AddComponent<DrawnObject>()->SetDefinition(bound);
                              // The alarm clocks' bonus object and their merged object.
                              if (bound->PrefabName == QVAlarmClockManager::k_bonusPrefab)
                                go.AddComponent<Component_AlarmBonus>();
                              if (bound->PrefabName == QVAlarmClockManager::k_mergedPrefab)
                                go.AddComponent<Component_AlarmBonus_Merged>();
                              // Build sites carry their build.
                              if (Component_Constructible::IsBuildSiteTemplate(bound->PrefabName))
                                go.AddComponent<Component_Constructible>();
                              // The monuments carry the work dragons put into them.
                              if (bound->ChainLocID() == VarurezuMonument::K_CHAIN_NAME) {
                                go.AddComponent<WorkableOn>();
                                go.AddComponent<VarurezuMonument>();
                              }
                              // Life particles fly to their target; healers heal their neighbours.
                              if (bound->HasCategory(CategoryID::LifeParticles)) {
                                go.AddComponent<Component_BurstToTarget>();
                                go.AddComponent<Component_LifeParticle>();
                              }
                              if (Component_NeighborHealer::IsHealerDefinition(*bound))
                                go.AddComponent<Component_NeighborHealer>();
                              // A tapped object off the grid stands on no cell that could answer
                              // for it: the touch finds it by a hit box where it is drawn.
                              if (!bound->RequiresCellPlacement && bound->Selectable && bound->TapBehavior)
                                go.AddComponent<platform::BoxCollider2D>();
                              // The idle of its kind of object.
                              BoardObjectIdles::AttachTo(go, *bound);
                              // A tome object carries its level's tip, pointer arrow, question mark
                              // and input blocker.
                              if (bound->TapBehavior &&
                                  bound->TapBehavior->CustomTapFunctionName == k_tomeTipTapCall)
                                AttachTomeTipObject(go);
                            });
  }
  for (const char* name : k_plainTemplates)
    if (!engine.HasTemplate(name)) engine.RegisterTemplate(name, [](platform::GameObject&) {});
  for (const char* name : k_uiEffectTemplates)
    if (!engine.HasTemplate(name))
      engine.RegisterTemplate(name, [](platform::GameObject& go) {
        go.AddComponent<Component_AutoKillTimer>()->Init(k_uiEffectSeconds);
      });
  // The confirm button a tap on an object that asks for confirmation puts above it: a tap on it
  // confirms, a tap elsewhere takes it away.
  if (!engine.HasTemplate(DrawnObject::k_inWorldConfirmationTemplate))
    engine.RegisterTemplate(std::string(DrawnObject::k_inWorldConfirmationTemplate), [](platform::GameObject& go) {
      go.AddComponent<platform::UIWidget>()->SetDimensions(160, 120);
      platform::UIToolkit::AddWidgetCollider(go);
      go.AddComponent<Component_NGUI_CloseWithExternalTap>();
      auto* button = go.AddComponent<Component_ConfirmButton>();
      go.AddComponent<platform::UIButton>()->onClick().AddListener(
          platform::SerialEvent<>::Listener::Bind<&Component_ConfirmButton::Clicked>(button));
    });
  // The immune land's label and its popup; the floating texts and the in-world bars.
  InWorldLabelTemplates::RegisterFor(engine);
  FloatingTextManager::RegisterTemplatesFor(engine);
  Component_ProgressMeter::RegisterBarTemplatesFor(engine);
  for (const char* name : k_burstEffectTemplates) {
    if (engine.HasTemplate(name)) continue;
    engine.RegisterTemplate(name, [](platform::GameObject& go) {
      go.AddComponent<platform::ParticleSystem>();
      auto* autoKill = go.AddComponent<Component_ParticleAutoKill>();
      autoKill->m_useTimeout = true;
      autoKill->m_timeToLive = k_burstSeconds;
    });
  }
  // The merge hints' hand and faded copies.
  if (!engine.HasTemplate("MergeHint_Hand"))
    engine.RegisterTemplate("MergeHint_Hand", [](platform::GameObject& go) { go.AddComponent<platform::Animator>(); });
  if (!engine.HasTemplate("MergeHint_Silhouette"))
    engine.RegisterTemplate("MergeHint_Silhouette",
                            [](platform::GameObject& go) { go.AddComponent<platform::SpriteRenderer>(); });
  for (const char* name : k_loopedEffectTemplates)
    if (!engine.HasTemplate(name))
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<platform::ParticleSystem>(); });
}

void LevelSceneTemplates::BuildLevelScene(platform::Engine& engine, const GameRootLink& root) {
  platform::GameObject* camera = engine.CreateGameObject("Main Camera");
  camera->SetTag(platform::Camera::kMainCameraTag);
  camera->AddComponent<platform::Camera>()->SetOrthographicSize(k_levelCameraSize);
  camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cameraManager = camera->AddComponent<CameraManager>();
  // The shake probe under the camera: impacts shake it and the camera follows its movement.
  cameraManager->m_shakeHandler =
      engine.CreateGameObject("ShakeWatcher", &camera->transform())->AddComponent<Component_ShakeWatcher>();
  LevelHudScene::Build(engine, root);
  auto* hints = engine.CreateGameObject("HintController")->AddComponent<HintController>();
  if (GameRoot* game = root.Get()) hints->SetBoardInPlay(game->Context().BoardInPlay());
  FloatingTextManager::CreateIn(engine);
  // The background behind the board, and the background particles by kind of level.
  platform::GameObject* background = engine.CreateGameObject("Level Background");
  background->SetActive(false);
  auto* backgroundSprite = background->AddComponent<platform::SpriteRenderer>();
  background->AddComponent<LevelBackgroundRenderer>()->_backgroundRenderer = backgroundSprite;
  background->AddComponent<LevelBackgroundParticleManager>();
  background->SetActive(true);
  // The cinematic bars and the takeover's UI, shown only while a cinematic runs.
  QVCinematicController::BuildInto(engine, root);
}

}  // namespace ashvale
