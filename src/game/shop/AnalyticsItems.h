#pragma once

#include <optional>
#include <string_view>

#include "services/QVAnalyticsHelper.h"

namespace ashvale {

class MatchObjectDefinition;
class PremiumCurrencyPackDefinition;

// What the analytics events read of the board's object definitions and of the store's packs.
class AnalyticsItems {
 public:
  // The item fields' view of a definition: English name, level, chain key, template and chain position.
  static AnalyticsItemDefinition Of(const MatchObjectDefinition& definition);
  static std::optional<AnalyticsItemDefinition> Of(const MatchObjectDefinition* definition);
  // The definition of the template name in the loaded object table; none for an empty or unknown name.
  static std::optional<AnalyticsItemDefinition> Named(std::string_view templateName);
  // The pack fields' and the revenue's view of a pack: its product id, cost and store item name.
  static AnalyticsPackDefinition Of(const PremiumCurrencyPackDefinition& pack);
  static std::optional<AnalyticsPackDefinition> Of(const PremiumCurrencyPackDefinition* pack);
};

// The pointer an optional view hands to the builders (nullptr for none).
template <typename T>
const T* AnalyticsView(const std::optional<T>& view) {
  return view ? &*view : nullptr;
}

}  // namespace ashvale
