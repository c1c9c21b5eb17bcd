/*
 * Copies the chest prices of the running experiment into the shop catalogue. Starting the system
 * applies them once and then subscribes to VireqUpdated, whose handler applies them again. Prices
 * come from the shopData service and go out through changeItemCost, so neither the configuration
 * nor the catalogue is touched directly by the update itself. The bus that was subscribed to is
 * remembered for disposal.
 */
#include "features/arcadia/ArcadiaShopABTestSystem.h"

#include <utility>

#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "features/arcadia/ArcadiaConfigManager.h"
#include "game/Game.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaShopABTestSystem::Services& InstalledServices() {
  return ContextSlot<ArcadiaShopABTestSystem::Services>::Current();
}

ArcadiaShopABTestSystem::Services Completed(ArcadiaShopABTestSystem::Services services) {
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaShopABTestSystem::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.shopData)
    services.shopData = []() -> std::optional<ArcadiaShopExperimentData> {
      const ArcadiaExperimentData* data = ArcadiaConfigManager::ExperimentData();
      if (!data || !data->ShopData) return std::nullopt;
      std::string error;
      std::optional<ArcadiaShopExperimentData> shop = ArcadiaShopExperimentData::FromJson(*data->ShopData, &error);
      // An unreadable record ends as none, the same as a missing one, so UpdateShopCosts changes
      // no row at all instead of applying part of the prices.
      if (!shop) {
        platform::EngineLog::LogError("Arcadia: the experiment's shop prices are unreadable (" + error +
                                      "); the catalogue keeps its prices");
        ErrorReporting::RecordException("ArcadiaShopData", error);
      }
      return shop;
    };
  if (!services.changeItemCost)
    services.changeItemCost = [](const std::string& tag, const std::string& saveId, std::int32_t cost) {
      return ShopMenu_ItemDefinition::TryChangeItemCost(tag, saveId, cost);
    };
  return services;
}

}  // namespace

const ArcadiaShopABTestSystem::Services& ArcadiaShopABTestSystem::GetServices() {
  Services& services = InstalledServices();
  if (!services.eventBus || !services.shopData || !services.changeItemCost) services = Completed(std::move(services));
  return services;
}

ArcadiaShopABTestSystem::Bus::SystemEventListener ArcadiaShopABTestSystem::Listener() {
  // Subscribe and Unsubscribe both take their listener from here, so the binding that is removed
  // matches the one that was added.
  return Bus::SystemEventListener::Bind<&ArcadiaShopABTestSystem::OnVireqUpdated>(this);
}

void ArcadiaShopABTestSystem::OnInit() {
  // The event reports later updates, so prices that are already present at start-up have to be
  // applied directly.
  UpdateShopCosts();
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus) m_subscribedBus->Subscribe(SystemEventType::VireqUpdated, Listener());
}

void ArcadiaShopABTestSystem::OnDispose() {
  // The remembered pointer is compared with the current bus before it is used, because the bus may
  // have gone or been replaced since OnInit.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::VireqUpdated, Listener());
  m_subscribedBus = nullptr;
}

void ArcadiaShopABTestSystem::OnVireqUpdated(Bus::SystemEvent) { UpdateShopCosts(); }

void ArcadiaShopABTestSystem::UpdateShopCosts() {
  const std::optional<ArcadiaShopExperimentData> shop = GetServices().shopData();
  if (!shop || !shop->Items) return;
  // Empty entries and entries without a save id are skipped. A row that the list does not name is
  // left alone here and keeps the cost it has.
  for (const auto& item : *shop->Items)
    if (item && !item->ItemSaveId.empty())
      GetServices().changeItemCost(ARCANE_CHEST_SHOP_TAG, item->ItemSaveId, item->Cost);
}

}  // namespace ashvale
