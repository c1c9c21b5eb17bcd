/*
 * Turns board object definitions and store packs into the plain views the analytics events take.
 * The pointer overloads and Named return an empty optional when there is nothing to describe, and
 * otherwise go through the reference overloads, so the field mapping stands in one place.
 */
#include "game/shop/AnalyticsItems.h"

#include <string>

#include "board/data/MatchObjectDefinition.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"

namespace ashvale {

AnalyticsItemDefinition AnalyticsItems::Of(const MatchObjectDefinition& definition) {
  // Values are matched by position, so their order must follow the fields of
  // AnalyticsItemDefinition.
  return {definition.EnglishName(), definition.ItemLevel, definition.m_locKey_Chain, definition.PrefabName,
          definition.ChainPosition};
}

std::optional<AnalyticsItemDefinition> AnalyticsItems::Of(const MatchObjectDefinition* definition) {
  if (!definition) return std::nullopt;
  return Of(*definition);
}

std::optional<AnalyticsItemDefinition> AnalyticsItems::Named(std::string_view templateName) {
  if (templateName.empty()) return std::nullopt;
  const auto* found = MatchObjectDefinition::Definitions.Find(std::string(templateName));
  // Both the lookup result and the pointer stored in the table are tested before the definition is
  // read.
  return found && *found ? std::optional<AnalyticsItemDefinition>(Of(**found)) : std::nullopt;
}

AnalyticsPackDefinition AnalyticsItems::Of(const PremiumCurrencyPackDefinition& pack) {
  return {pack.UnityID, pack.Cost, pack.DebugAnalyticsStoreItemName};
}

std::optional<AnalyticsPackDefinition> AnalyticsItems::Of(const PremiumCurrencyPackDefinition* pack) {
  if (!pack) return std::nullopt;
  return Of(*pack);
}

}  // namespace ashvale
