#include "game/LevelSceneTemplates.h"

#include <memory>
#include <string>

#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/MapTileLayerID.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/CameraManager.h"
#include "board/TiledTile.h"
#include "game/LevelHudScene.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// The orthographic size of the level camera at its start.
constexpr float k_levelCameraSize = 14.0f;

constexpr const char* k_plainTemplates[] = {
    "CellSide_BrownRock",       "Highlight_Red1x1",           "Loot_Orb_1_Root",     "ParticleRoot_OpenChest1",
    "Highlight_SelectedObject", "Highlight_SelectedObject1x1", "Highlight_Yellow1x1", "Highlight_Brown1x1",
    "Highlight Circle",         "ParticleRoot_EarthImpact",   "ParticleRoot_GoalProgressUI",
    "ParticleRoot_GoalCompleteUI",
    // The wallet's effects over the HUD: a currency landing on its bar, the chalice purchase.
    "ParticleRoot_EmblemHitUI", "ParticleRoot_StoneHitUI", "ParticleRoot_PremiumHitUI", "ParticleRoot_EnergyHitUI",
    "ParticleRoot_ChalicePurchase",
};

}  // namespace

void LevelSceneTemplates::RegisterFor(platform::Engine& engine, const MapData& map) {
  if (const TileLayer* ground = map.GetLayer(MapTileLayerID::Ground)) {
    for (std::int32_t x = 0; x < ground->Width(); ++x) {
      for (std::int32_t y = 0; y < ground->Height(); ++y) {
        const TiledTile* tile = ground->At(x, y);
        if (!tile || tile->PrefabName.empty() || engine.HasTemplate(tile->PrefabName)) continue;
        engine.RegisterTemplate(tile->PrefabName, [](platform::GameObject& go) { go.AddComponent<Cell>(); });
      }
    }
  }
  // The dragons' templates first: a dragon kind's name is its visual, not a board object.
  CreatureSceneTemplates::RegisterFor(engine);
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
    if (!definition || engine.HasTemplate(name)) continue;
    std::shared_ptr<const MatchObjectDefinition> bound = definition;
    engine.RegisterTemplate(name,
                            [bound](platform::GameObject& go) { go.AddComponent<DrawnObject>()->SetDefinition(bound); });
  }
  for (const char* name : k_plainTemplates)
    if (!engine.HasTemplate(name)) engine.RegisterTemplate(name, [](platform::GameObject&) {});
}

void LevelSceneTemplates::BuildLevelScene(platform::Engine& engine) {
  platform::GameObject* camera = engine.CreateGameObject("Main Camera");
  camera->SetTag(platform::Camera::kMainCameraTag);
  camera->AddComponent<platform::Camera>()->SetOrthographicSize(k_levelCameraSize);
  camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
  camera->AddComponent<CameraManager>();
  LevelHudScene::Build(engine);
}

}  // namespace ashvale
