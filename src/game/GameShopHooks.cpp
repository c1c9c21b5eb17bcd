#include "game/GameShopHooks.h"

#include <optional>
#include <string>

#include "app/AshvaleAppConfig.h"
#include "app/IABTestService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "economy/shop/PermaCostIncManager.h"
#include "economy/shop/PurchaseHistoryManager.h"
#include "economy/shop/QVIAPStoreHelper.h"
#include "economy/shop/ShopHooks.h"
#include "economy/shop/ShopSaveManager.h"
#include "game/GameBoardContext.h"
#include "game/GameCustomCallServices.h"
#include "game/LevelDataManager.h"
#include "game/creatures/DragonHouseManager.h"

namespace ashvale {
namespace {

// The registered A/B test's "iap_tags" value as text; none without a test or the value.
std::optional<std::string> AbTestStoreTags() {
  if (!ServiceLocator::Instance().HasService<IABTestService>()) return std::nullopt;
  const std::optional<ABTestInstanceData> test = QVServices::GetABTestService().GetRegisteredTest();
  if (!test || !test->variantData.is_object()) return std::nullopt;
  const auto value = test->variantData.find("iap_tags");
  if (value == test->variantData.end() || value->is_null()) return std::nullopt;
  return value->is_string() ? value->get<std::string>() : value->dump();
}

}  // namespace

void GameShopHooks::ResetRecords() {
  ShopSaveManager::Reset();
  PermaCostIncManager::Reset();
  PurchaseHistoryManager::Reset();
}

void GameShopHooks::Install(GameRoot& root) {
  ResetRecords();
  ShopHooks hooks;
  hooks.totalStarsEarned = [] { return LevelDataManager::TotalStarsEarned(); };
  hooks.activeMoodPoints = [] { return DragonHouseManager::ActiveMoodPoints(); };
  hooks.registries = []() -> const BoardRegistries* {
    return GameBoardContext::Get() ? &GameBoardContext::CurrentRegistries() : nullptr;
  };
  hooks.raiseSystemEvent = [link = root.Link()](SystemEventType type, BoxedValue data) {
    if (GameRoot* game = link.Get()) game->SystemEventManager().RaiseEvent(type, std::move(data));
  };
  hooks.savePlayerData = [link = root.Link()] { GameCustomCallServices::SaveNow(link.Get(), "a shop record change"); };
  hooks.preferences = []() -> IPersistencyService* {
    return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
  };
  hooks.premiumLand2State = [] { return AshvaleAppConfig::PREMIUM_LAND_2_STATE(); };
  ShopHooks::Install(std::move(hooks));
  QVIAPStoreHelper::SetTagSource(&AbTestStoreTags);
  ShopSaveManager::InstallPlayerDataHook();
  PermaCostIncManager::InstallPlayerDataHook();
  PurchaseHistoryManager::InstallStore();
}

}  // namespace ashvale
