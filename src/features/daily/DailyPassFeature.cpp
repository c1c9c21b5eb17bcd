/*
 * Connects the context's single pass manager to the game through function hooks. Install adds the
 * manager first, then fills the context's own hooks, the store's grant hook and the shop hooks;
 * the real services follow only when the attach hook is called with a game root. The store and
 * shop hooks keep a weak handle and resolve it on each call, so once the manager is destroyed they
 * return false or null, or do nothing.
 */
#include "features/daily/DailyPassFeature.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/QVDate.h"
#include "economy/Currencies.h"
#include "features/daily/DailyPassManager.h"
#include "features/daily/ui/Component_UGUI_ModalCollectDailyGems.h"
#include "features/daily/ui/Component_UGUI_ModalDailyPassConfirm.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameRoot.h"
#include "game/hud/HUDButtonSpotManager.h"
#include "game/shop/Billing.h"
#include "game/shop/DailyPassHooks.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

DailyPassServices ServicesOf(GameRootLink link, DailyPassManager::Handle pass) {
  DailyPassServices s;
  s.now = [] { return QVDate::UtcNow(); };
  s.creditGems = [](std::int32_t gems) {
    (void)Currencies::Credit(CurrencyID::Premium, gems, EnumEconEarnType::DAILY, nullptr);
  };
  s.showCollectDialog = [pass] {
    PopupManager::Show(std::make_shared<Component_UGUI_ModalCollectDailyGemsDefinition>(pass),
                       PopupAdditionMode::STACK);
  };
  // Holds the root's link, not a reference, so a status change after the root is gone raises
  // nothing.
  s.statusChanged = [link] {
    if (GameRoot* root = link.Get()) root->SystemEventManager().RaiseEvent(SystemEventType::DailyPassStatusChanged);
  };
  // Builds a new vector on each call, so a caller can walk the result without depending on the
  // definitions' own container.
  s.catalogue = [] {
    const auto& packs = PremiumCurrencyPackDefinition::Definitions();
    return std::vector<std::shared_ptr<const PremiumCurrencyPackDefinition>>(packs.begin(), packs.end());
  };
  return s;
}

}  // namespace

void DailyPassFeature::RegisterTemplates(platform::Engine& engine) {
  Component_UGUI_ModalDailyPassConfirm::RegisterTemplate(engine);
  Component_UGUI_ModalCollectDailyGems::RegisterTemplate(engine);
}

void DailyPassFeature::InstallStoreGrant(DailyPassManager& pass) {
  // Assignment replaces the hook set before, so purchases go to the manager installed last.
  Billing::GrantHooks().dailyPassPurchased = [link = pass.Link()](const Billing::Pack& pack) {
    DailyPassManager* running = DailyPassManager::Of(link);
    if (pack && running) running->NewDailyPassPurchased(*pack);
  };
}

void DailyPassFeature::Install(GameContext& context) {
  // The manager starts with empty services: until attach runs, its clock reads the epoch and
  // payments credit nothing.
  DailyPassManager& pass = context.AddFeature<DailyPassManager>();
  DailyPassFeatureHooks& hooks = context.Features().dailyPass;
  // The manager and these hooks live in the same context.
  hooks.attach = [&pass](GameRoot& root) { pass.SetServices(ServicesOf(root.Link(), pass.Link())); };
  hooks.creditCrmGemPack = [&pass] { return pass.CRM_CreditDailyGemPack().daysAdded; };

  InstallStoreGrant(pass);
  InstallShopHooks(pass);
}

void DailyPassFeature::InstallShopHooks(DailyPassManager& pass) {
  DailyPassHooks& hooks = DailyPassHooks::Installed();
  const DailyPassManager::Handle link = pass.Link();
  hooks.running = [link] {
    const DailyPassManager* manager = DailyPassManager::Of(link);
    return manager && manager->Running() != nullptr;
  };
  hooks.hasGemsToCollectToday = [link] {
    DailyPassManager* manager = DailyPassManager::Of(link);
    return manager && manager->HasGemsToCollectToday();
  };
  // The HUD is refreshed after the payment, so that its questions about the pass are answered with
  // today's gems already collected.
  hooks.collect = [link] {
    DailyPassManager* manager = DailyPassManager::Of(link);
    if (!manager) return;
    manager->ShowDailyGemsCollectedDialogAndTryGiveGems();
    HUDButtonSpotManager::UpdateButtonVisibility();
  };
  // The dialog receives the weak handle, as it may still be open when the manager is gone.
  hooks.confirmPurchase = [link](const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack) {
    PopupManager::Show(std::make_shared<Component_UGUI_ModalDailyPassConfimationDefinition>(pack, link),
                       PopupAdditionMode::STACK);
  };
  hooks.saveRecord = [link]() -> std::shared_ptr<SaveData_DailyPass> {
    const DailyPassManager* manager = DailyPassManager::Of(link);
    return manager ? manager->GetSaveDataObject() : nullptr;
  };
  hooks.loadRecord = [link](const std::shared_ptr<const SaveData_DailyPass>& record) {
    if (DailyPassManager* manager = DailyPassManager::Of(link)) manager->InitFromSaveData(record);
  };
}

}  // namespace ashvale
