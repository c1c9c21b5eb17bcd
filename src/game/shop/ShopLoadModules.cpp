/*
 * Runs the shop loaders as steps of the game's load. Each step does its work before it returns and
 * hands back an already resolved promise, so the sequence never waits on it. A missing data sheet
 * only leaves out the step's summary log line and does not fail the step.
 */
#include "game/shop/ShopLoadModules.h"

#include "board/BuildMenu_ItemDefinition.h"
#include "game/shop/Billing.h"
#include "game/shop/QVShopOrderOverrideManager.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopV2Manager.h"
#include "game/shop/TimedShopManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

platform::Promise BuildMenuDataScriptLoadModule::ProtectedRun() {
  const auto result = BuildMenu_ItemDefinition::Init_LoadDefinitions();
  if (result.sheetFound)
    platform::EngineLog::Log(
        "BuildMenu_ItemDefinition: " + std::to_string(BuildMenu_ItemDefinition::MenuItemDefinitions().size()) +
        " buildings in the building catalogue");
  return platform::Promise::Resolved();
}

platform::Promise ShopMenuDataScriptLoadModule::ProtectedRun() {
  const auto result = ShopMenu_ItemDefinition::Init_LoadDefinitions();
  // The two counts differ in kind: an item listed under three tags adds one to the first, while
  // the second counts the tags.
  if (result.sheetFound)
    platform::EngineLog::Log(
        "ShopMenu_ItemDefinition: " + std::to_string(ShopMenu_ItemDefinition::DistinctItemCount()) +
        " shop items under " + std::to_string(ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Count()) +
        " tags in the shop catalogue");
  // The hook may be unset or may itself return null; Init accepts null and then just empties the
  // overrides.
  const auto& preferences = ShopHooks::InUse().preferences;
  QVShopOrderOverrideManager::Init(preferences ? preferences() : nullptr);
  return platform::Promise::Resolved();
}

platform::Promise TimedShopMenuDataLoadModule::ProtectedRun() {
  // The result carries the counts for the log line, so the manager is not asked again.
  const auto result = TimedShopManager::Init_LoadDefinitions();
  if (result.sheetFound)
    platform::EngineLog::Log("TimedShopManager: " + std::to_string(result.registered) + " timed shop offers, " +
                             std::to_string(result.skipped) + " rows skipped");
  return platform::Promise::Resolved();
}

platform::Promise ShopV2LoadModule::ProtectedRun() {
  // Without a manager the step counts as done, and the load goes on without the tabbed shop's
  // tables.
  if (!m_manager) return platform::Promise::Resolved();
  m_manager->Init();
  platform::EngineLog::Log("ShopV2Manager: " + std::to_string(m_manager->TabConfigs().Count()) + " tabs and " +
                           std::to_string(m_manager->VariantConfigs().Count()) + " layout variants");
  return platform::Promise::Resolved();
}

}  // namespace ashvale

namespace ashvale {

platform::Promise BillingLoadModule::ProtectedRun() {
  Billing::Initialize();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
