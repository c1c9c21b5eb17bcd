#include "game/WeightedLootTableLoadModule.h"

#include <optional>
#include <stdexcept>

#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "economy/WeightedLootTableManager.h"
#include "game/GamePlace.h"
#include "game/GameRoot.h"
#include "game/TreasureTowerHooks.h"
#include "game/TreasureTowerProgress.h"
#include "services/QVAnalyticsHelper.h"
#include "platform/engine/Engine.h"

namespace ashvale {

platform::Promise WeightedLootTableLoadModule::ProtectedRun() {
  WeightedLootTableManager& manager = WeightedLootTableManager::Instance();
  manager.Services.isHouseItem = [](std::string_view name) {
    const auto* definition = MatchObjectDefinition::Definitions.Find(std::string(name));
    return definition != nullptr && *definition && (*definition)->HasCategory(CategoryID::HouseItems);
  };
  manager.Services.currentLevelId = [root = m_root] { return GamePlace(root.Get()).CurrentLevelId(); };
  manager.Services.sendLootItemWonEvent = [](std::string_view type, std::string_view level, std::string_view ids,
                                             std::string_view rollParameters) {
    QVAnalyticsHelper::SendLootItemWonEvent(std::string(type), std::string(level), std::string(ids),
                                            std::string(rollParameters));
  };
  // Tower tokens drop from loot tables only once the player has unlocked the tower. The dragon house
  // is not in this build: its house items stay locked (the services' default); the dragon missions
  // install their check when the game root makes their manager.
  manager.Services.treasureTowerUnlocked = [root = m_root] {
    GameRoot* game = root.Get();
    const auto* tower = game ? dynamic_cast<const ITreasureTowerProgress*>(game->TreasureTower()) : nullptr;
    return tower && tower->IsFeatureUnlocked();
  };
  std::optional<platform::TextAsset> asset;
  if (platform::Engine* engine = platform::Engine::Current()) asset = engine->resources().LoadText(k_resourceKey);
  const WeightedLootTableManager::ImportResult result =
      manager.Init(asset ? std::optional<std::string_view>(asset->text) : std::nullopt);
  if (!result.ok) throw std::runtime_error(result.message);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
