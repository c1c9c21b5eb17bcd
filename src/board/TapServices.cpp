#include "board/TapServices.h"

#include "app/IAuthenticationService.h"
#include "app/IPurchaseLimitService.h"
#include "app/ServiceLocator.h"
#include "board/BoardContext.h"
#include "board/LootTableDrop.h"
#include "board/TapsLeft_Visualizer.h"
#include "board/data/TapLootLists.h"
#include "core/DateTimeUtils.h"
#include "core/EventTimeSpanFormat.h"

namespace ashvale {
void TapServices::TapAmountChanged(DrawnObject& object) {
  TapsLeft_Visualizer::NotifyTapAmountChanged(object);
}

std::optional<TapLootList> TapServices::FindLootList(std::string_view name) const {
  return TapLootLists::Find(name);
}

std::vector<std::string> TapServices::LootTablePrefabNames(std::string_view table) const {
  return LootTableDrop::LootTablePrefabNames(table);
}

std::string TapServices::FormatTimeSpan(double seconds) const {
  return EventTimeSpanFormat::FormatTimeSpan(DateTimeUtils::FromSeconds(seconds));
}

IPurchaseLimitService* TapServices::PurchaseLimitService() const {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IPurchaseLimitService>() ? &locator.GetService<IPurchaseLimitService>() : nullptr;
}

std::string TapServices::SignedInPlayerId() const {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IAuthenticationService>() ? locator.GetService<IAuthenticationService>().PlayerId()
                                                      : std::string();
}

// The context's tap services, the defaults when it was given none.
TapServices& BoardContext::Taps() const {
  static TapServices defaults;
  return taps ? *taps : defaults;
}

}  // namespace ashvale
