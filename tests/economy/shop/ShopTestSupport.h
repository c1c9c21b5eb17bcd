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
#include "support/OwnSlot.h"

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

// A test's shops: purchase records and counts of its own for its life, and the catalogues (items,
// buildings, gem packs), the permanent increases, the store's tag source and the object
// definitions, which the process keeps, empty at its start (but for the object definitions named,
// as the object sheet would have made them) and again at its end. The shop hooks in use start empty.
class OwnShops {
 public:
  explicit OwnShops(const std::vector<std::string>& definitions = {}) {
    ClearCatalogues();
    ashvale::ContextSlot<ashvale::ShopHooks>::Current() = {};
    for (const std::string& name : definitions) {
      auto definition = std::make_shared<ashvale::MatchObjectDefinition>();
      definition->PrefabName = name;
      ashvale::MatchObjectDefinition::Definitions.Set(name, definition);
    }
  }
  ~OwnShops() { ClearCatalogues(); }
  OwnShops(const OwnShops&) = delete;
  OwnShops& operator=(const OwnShops&) = delete;

  // The test's purchase records.
  ashvale::ShopSaveManager& Records() { return *m_records; }
  // Fresh records in place of the test's (a new process, a save replaced whole).
  void RenewRecords() { *m_records = ashvale::ShopSaveManager(); }
  // Fresh purchase counts in place of the test's.
  void RenewPurchaseCounts() { *m_purchaseCounts = ashvale::PurchaseHistoryManager(); }
  // Fresh permanent increases in place of the test's.
  void RenewIncrements() { *m_increments = ashvale::PermaCostIncManager(); }

 private:
  static void ClearCatalogues() {
    ashvale::ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Clear();
    ashvale::BuildMenu_ItemDefinition::MenuItemDefinitions().clear();
    ashvale::PremiumCurrencyPackDefinition::Definitions().clear();
    ashvale::PremiumCurrencyPackDefinition::DefinitionMap().Clear();
    ashvale::QVIAPStoreHelper::SetTagSource(nullptr);
    ashvale::MatchObjectDefinition::Definitions.Clear();
  }

  testing_support::OwnSlot<ashvale::ShopSaveManager> m_records;
  testing_support::OwnSlot<ashvale::PurchaseHistoryManager> m_purchaseCounts;
  testing_support::OwnSlot<ashvale::PermaCostIncManager> m_increments;
};

}  // namespace shop_test
