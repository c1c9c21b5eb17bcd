#include "features/daily/DailyPassFeature.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/QVDate.h"
#include "economy/Currencies.h"
#include "features/daily/DailyPass.h"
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

DailyPassServices ServicesOf(GameRootLink link) {
  DailyPassServices s;
  s.now = [] { return QVDate::UtcNow(); };
  s.creditGems = [](std::int32_t gems) {
    (void)Currencies::Credit(CurrencyID::Premium, gems, EnumEconEarnType::DAILY, nullptr);
  };
  s.showCollectDialog = [] {
    PopupManager::Show(ModalDialogDefinition::Create(Component_UGUI_ModalCollectDailyGems::kTemplateName),
                       PopupAdditionMode::STACK);
  };
  s.statusChanged = [link] {
    if (GameRoot* root = link.Get()) root->SystemEventManager().RaiseEvent(SystemEventType::DailyPassStatusChanged);
  };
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

void DailyPassFeature::InstallStoreGrant() {
  Billing::GrantHooks().dailyPassPurchased = [](const Billing::Pack& pack) {
    if (pack) DailyPass::NewDailyPassPurchased(*pack);
  };
}

void DailyPassFeature::Install(GameContext& context) {
  context.Features().dailyPass.attach = [](GameRoot& root) { DailyPass::Install(ServicesOf(root.Link())); };

  InstallStoreGrant();
  InstallShopHooks();
}

void DailyPassFeature::InstallShopHooks() {
  DailyPassHooks& hooks = DailyPassHooks::Installed();
  hooks.running = [] { return DailyPass::Instance() != nullptr; };
  hooks.hasGemsToCollectToday = [] { return DailyPass::HasGemsToCollectToday(); };
  hooks.collect = [] {
    DailyPass::ShowDailyGemsCollectedDialogAndTryGiveGems();
    HUDButtonSpotManager::UpdateButtonVisibility();
  };
  hooks.confirmPurchase = [](const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack) {
    PopupManager::Show(std::make_shared<Component_UGUI_ModalDailyPassConfimationDefinition>(pack), PopupAdditionMode::STACK);
  };
  hooks.saveRecord = [] { return DailyPass::GetSaveDataObject(); };
  hooks.loadRecord = [](const std::shared_ptr<const SaveData_DailyPass>& record) { DailyPass::InitFromSaveData(record); };
}

}  // namespace ashvale
