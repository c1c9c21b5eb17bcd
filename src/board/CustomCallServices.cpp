/*
 * Gives the default answers that need real work: bundle calls go to the registered bundle service,
 * gacha loot is rolled from weights, and nest and upgrade calls go to a component on the same
 * scene object. A missing service or component makes the call do nothing or return none.
 * BoardContext::CustomCalls decides whether these defaults or the context's own services are used.
 */
#include "board/CustomCallServices.h"

#include <cstdint>

#include "app/IBundleService.h"
#include "board/BoardContext.h"
#include "board/Component_ObjectContainer.h"
#include "board/DirectUpgradeObject.h"
#include "board/DrawnObject.h"
#include "app/ServiceLocator.h"
#include "core/Globals.h"

namespace ashvale {

std::optional<BundleData> CustomCallServices::GetBundle(const std::string& id) const {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<IBundleService>()) return std::nullopt;
  return locator.GetService<IBundleService>().GetBundle(id);
}

void CustomCallServices::StartBundleTimer(const std::string& id, bool listen) {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (locator.HasService<IBundleService>()) locator.GetService<IBundleService>().StartBundleTimer(id, listen);
}

std::vector<std::string> CustomCallServices::GenerateGachaLoot(const GachaTier& tier) {
  std::vector<std::string> names;
  std::int64_t totalWeight = 0;
  for (const GachaEntry& entry : tier.Items) totalWeight += entry.Weight > 0 ? entry.Weight : 0;
  // The sum is kept in 64 bits and capped here so that the cast for the draw stays in range.
  if (totalWeight > INT32_MAX) totalWeight = INT32_MAX;
  if (totalWeight <= 0 || tier.MaxRewards < 1) return names;
  const std::int32_t low = tier.MinRewards < 0 ? 0 : tier.MinRewards;
  // A maximum below the minimum is raised to it: 4 and 2 give exactly 4 picks.
  const std::int32_t high = tier.MaxRewards < low ? low : tier.MaxRewards;
  const std::int32_t count = Globals::RandomInt(low, high);
  for (std::int32_t i = 0; i < count; ++i) {
    std::int64_t pick = Globals::RandomInt(0, static_cast<std::int32_t>(totalWeight - 1));
    for (const GachaEntry& entry : tier.Items) {
      // Skipped to match the sum above, which counts such weights as zero. With weights 3, 0 and
      // 2, a pick of 4 becomes 1 after the first entry and lands on the third.
      if (entry.Weight <= 0) continue;
      if (pick < entry.Weight) {
        for (std::int32_t q = 0; q < entry.Quantity; ++q) names.push_back(entry.RewardId);
        break;
      }
      pick -= entry.Weight;
    }
  }
  return names;
}

void CustomCallServices::UpdateNestEggVisibility(DrawnObject& nest, int tapsLeft) {
  if (auto* eggs = nest.gameObject().GetComponent<Component_Nest>()) eggs->Tapped(tapsLeft);
}

void CustomCallServices::ToggleDirectUpgradeButton(DrawnObject& object, int strength) {
  if (auto* temple = object.gameObject().GetComponent<DirectUpgradeObject>()) temple->ToggleButton(strength);
}

// The context's custom-call services, the defaults when it was given none.
CustomCallServices& BoardContext::CustomCalls() const {
  // One instance, made on first use, serves every context that was given none.
  static CustomCallServices defaults;
  return customCalls ? *customCalls : defaults;
}

}  // namespace ashvale
