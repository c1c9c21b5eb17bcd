#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BuildMenu_ItemDefinition.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/ExcelTextDataObject.h"
#include "game/shop/PermaCostIncManager.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/QVIAPStoreHelper.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopSaveManager.h"

namespace shop_test {

// A sheet of these rows (each a list of cell texts).
inline ashvale::ExcelTextDataObject Sheet(const std::vector<std::vector<std::string>>& rows) {
  ashvale::ExcelTextDataObject sheet;
  for (const auto& cells : rows) {
    ashvale::ExcelRowData row;
    for (const auto& text : cells) row.Data.emplace_back(text);
    sheet.Rows.push_back(std::move(row));
  }
  return sheet;
}

// A test's own shop hooks: the set the catalogues and records read while it lives (as a game
// context's set is while the context is in use); the set in use before comes back after it.
class OwnShopHooks {
 public:
  explicit OwnShopHooks(ashvale::ShopHooks hooks = {})
      : m_hooks(std::move(hooks)), m_previous(ashvale::ContextSlot<ashvale::ShopHooks>::Use(&m_hooks)) {}
  ~OwnShopHooks() { ashvale::ContextSlot<ashvale::ShopHooks>::Use(m_previous); }
  OwnShopHooks(const OwnShopHooks&) = delete;
  OwnShopHooks& operator=(const OwnShopHooks&) = delete;

  ashvale::ShopHooks* operator->() { return &m_hooks; }

 private:
  ashvale::ShopHooks m_hooks;
  ashvale::ShopHooks* m_previous;
};

// Every catalogue, record and hook empty, and the object definitions named (as the object sheet
// would have made them).
inline void ResetShops(const std::vector<std::string>& definitions = {}) {
  ashvale::ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Clear();
  ashvale::BuildMenu_ItemDefinition::MenuItemDefinitions().clear();
  ashvale::PremiumCurrencyPackDefinition::Definitions().clear();
  ashvale::PremiumCurrencyPackDefinition::DefinitionMap().Clear();
  ashvale::ShopSaveManager::Reset();
  ashvale::PermaCostIncManager::Reset();
  ashvale::PurchaseHistoryManager::Reset();
  ashvale::ContextSlot<ashvale::ShopHooks>::Current() = {};
  ashvale::QVIAPStoreHelper::SetTagSource(nullptr);
  ashvale::MatchObjectDefinition::Definitions.Clear();
  for (const std::string& name : definitions) {
    auto definition = std::make_shared<ashvale::MatchObjectDefinition>();
    definition->PrefabName = name;
    ashvale::MatchObjectDefinition::Definitions.Set(name, definition);
  }
}

}  // namespace shop_test
