// The purchase history's key of an object definition: its display name, its template name when it
// has no display name, and the template name for the dragon house's daily deals whatever its name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/data/MatchDataContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Rule = PurchaseHistoryManager::KeyRule;

TEST(PurchaseHistoryKey, IsTheDisplayNameElseTheTemplateNameAndTheTemplateNameForDailyDeals) {
  auto context = std::make_shared<MatchDataContext>();
  // A term without a text localises to the empty text, as a name the content does not translate.
  context->settings.localizedText = [](std::string_view term) {
    return term == "Names/Stone_Chest" ? std::string("Stone Chest") : std::string();
  };
  const struct {
    const char* what;
    const char* term;
    Rule rule;
    const char* key;
  } cases[] = {
      {"display name", "Names/Stone_Chest", Rule::DisplayName, "Stone Chest"},
      {"no name term", "", Rule::DisplayName, "Stone_Chest_1"},
      {"a term without a text", "Names/Untranslated", Rule::DisplayName, "Stone_Chest_1"},
      {"daily deal", "Names/Stone_Chest", Rule::TemplateName, "Stone_Chest_1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MatchObjectDefinition definition;
    definition.SetContext(context);
    definition.PrefabName = "Stone_Chest_1";
    definition.m_locKey_Name = c.term;
    EXPECT_EQ(PurchaseHistoryManager::KeyOf(definition, c.rule), c.key);
  }
}

// Each purchase counts one more under the key; two templates sharing a display name (two levels of
// one object) share a count, as the decision eggs read it.
TEST(PurchaseHistoryKey, APurchaseOfADefinitionCountsUnderItsKey) {
  auto context = std::make_shared<MatchDataContext>();
  context->settings.localizedText = [](std::string_view) { return std::string("Crimson Nest"); };
  MatchObjectDefinition first, second, daily;
  for (MatchObjectDefinition* definition : {&first, &second, &daily}) {
    definition->SetContext(context);
    definition->m_locKey_Name = "Names/Nest_Crimson";
  }
  first.PrefabName = "Nest_Crimson_1";
  second.PrefabName = "Nest_Crimson_2";
  daily.PrefabName = "Nest_Crimson_3";
  testing_support::OwnSlot<PurchaseHistoryManager> purchaseCounts;
  PurchaseHistoryManager::IncPurchaseCount(first);
  PurchaseHistoryManager::IncPurchaseCount(second);
  PurchaseHistoryManager::IncPurchaseCount(daily, Rule::TemplateName);
  EXPECT_EQ(PurchaseHistoryManager::GetPurchaseCount("Crimson Nest"), 2);
  EXPECT_EQ(PurchaseHistoryManager::GetPurchaseCount("Nest_Crimson_3"), 1);
  EXPECT_EQ(PurchaseHistoryManager::Count(), 2);
}

}  // namespace
}  // namespace ashvale
