#include "game/WeightedLootTableLoadModule.h"

#include <optional>
#include <stdexcept>

#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "economy/WeightedLootTableManager.h"
#include "platform/engine/Engine.h"

namespace ashvale {

platform::Promise WeightedLootTableLoadModule::ProtectedRun() {
  WeightedLootTableManager& manager = WeightedLootTableManager::Instance();
  manager.Services.isHouseItem = [](std::string_view name) {
    const auto* definition = MatchObjectDefinition::Definitions.Find(std::string(name));
    return definition != nullptr && *definition && (*definition)->HasCategory(CategoryID::HouseItems);
  };
  std::optional<platform::TextAsset> asset;
  if (platform::Engine* engine = platform::Engine::Current()) asset = engine->resources().LoadText(k_resourceKey);
  const WeightedLootTableManager::ImportResult result =
      manager.Init(asset ? std::optional<std::string_view>(asset->text) : std::nullopt);
  if (!result.ok) throw std::runtime_error(result.message);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
