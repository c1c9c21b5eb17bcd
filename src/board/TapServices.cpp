/*
 * Gives the default answers that need more than an empty body, by forwarding to the taps-left
 * icons, the loot data, the time formatter and the registered services. BoardContext::Taps chooses
 * between the game's implementation and these defaults.
 */
#include "board/TapServices.h"

#include "app/RegisteredServices.h"
#include "app/IPurchaseLimitService.h"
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
  return RegisteredPurchaseLimitService();
}

std::string TapServices::SignedInPlayerId() const {
  // The namespace qualifier is needed: the bare name would find this member and recurse without
  // end.
  return ashvale::SignedInPlayerId();
}

// The context's tap services, the defaults when it was given none.
TapServices& BoardContext::Taps() const {
  // One instance serves each context without its own services; the class has no fields to mix up.
  static TapServices defaults;
  return taps ? *taps : defaults;
}

}  // namespace ashvale
