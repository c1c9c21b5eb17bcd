#include "board/PlacementServices.h"

#include <utility>

#include "economy/LootTable.h"

namespace ashvale {
namespace {

std::shared_ptr<PlacementServices>& Installed() {
  static std::shared_ptr<PlacementServices> services = std::make_shared<PlacementServices>();
  return services;
}

}  // namespace

PlacementServices& PlacementServices::Current() {
  return *Installed();
}

void PlacementServices::Install(std::shared_ptr<PlacementServices> services) {
  Installed() = services ? std::move(services) : std::make_shared<PlacementServices>();
}

std::string PlacementServices::DefaultLootPrefab(std::string_view lootTable) const {
  if (lootTable.empty()) return {};
  const std::shared_ptr<LootTable> table = LootTable::GetLoot_CreateIfNecessary(lootTable);
  return table ? table->GetDefaultLootPrefab().value_or(std::string()) : std::string();
}

}  // namespace ashvale
