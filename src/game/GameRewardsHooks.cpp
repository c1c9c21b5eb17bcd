#include "game/GameRewardsHooks.h"

#include <memory>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "core/QVTaskExtensions.h"
#include "economy/WalletServices.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "economy/rewards/RewardServices.h"
#include "economy/rewards/W2EManager.h"
#include "game/Game.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/YuvaloAdsService.h"

namespace ashvale {
namespace {

IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// The player record's part of one manager: filled on every save, handed over on every load.
class RenewablesHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override {
    if (Game* game = Game::Instance()) game->Renewables().OnSave(record);
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    if (Game* game = Game::Instance()) game->Renewables().OnLoad(record);
  }
};

class W2EHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override {
    if (Game* game = Game::Instance()) game->W2E().OnSave(record);
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    if (Game* game = Game::Instance()) game->W2E().OnLoad(record);
  }
};

}  // namespace

void GameRewardsHooks::Install(Game& game) {
  RewardServices services;
  services.w2eManager = []() -> W2EManager* {
    Game* root = Game::Instance();
    return root ? &root->W2E() : nullptr;
  };
  services.fetchSheet = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
    return PrefabDB::GetAsset<ExcelTextDataObject>(name);
  };
  services.eventBus = []() -> SystemEventManager<SystemEventType>* {
    Game* root = Game::Instance();
    return root ? &root->SystemEventManager() : nullptr;
  };
  services.savePlayerData = [] {
    Game* root = Game::Instance();
    if (!root || QVSaveLoad::SAVE_DISABLED()) return;
    auto record = std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(root, Preferences()));
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySave(std::move(record), false));
  };
  services.inAHomeArea = [] { return Game::InAHomeArea(); };
  services.canMakePurchase = [] { return WalletServices::Current().CanMakePurchase(); };
  RewardServices::Install(std::move(services));

  // The wallet treats every currency the renewable manager keeps as renewable.
  WalletServices wallet = WalletServices::Current();
  wallet.isRenewableCurrency = [](CurrencyID currency) {
    Game* root = Game::Instance();
    return root && root->Renewables().IsRenewableCurrency(currency);
  };
  wallet.renewableHardCap = [](CurrencyID currency) -> std::int64_t {
    Game* root = Game::Instance();
    return root ? root->Renewables().GetCurrencyHardMax(currency) : 0;
  };
  wallet.renewableSoftMax = [](CurrencyID currency) -> std::int64_t {
    Game* root = Game::Instance();
    return root ? root->Renewables().GetCurrencySoftMax(currency) : 0;
  };
  WalletServices::Install(std::move(wallet));

  PlayerDataHooks::Install(PlayerDataPart::RenewableCurrencies, std::make_shared<RenewablesHook>());
  PlayerDataHooks::Install(PlayerDataPart::WatchToEarn, std::make_shared<W2EHook>());

  // Completed videos reach their callbacks on the frame, before the limits are looked at.
  game.Steps().w2eManager = [] {
    Game* root = Game::Instance();
    if (!root) return;
    if (ServiceLocator::Instance().HasService<IAdsService>()) {
      if (auto* ads = dynamic_cast<YuvaloAdsService*>(&QVServices::GetAdsService())) ads->DeliverCompleted();
    }
    root->W2E().Update();
  };
  game.Steps().renewableCurrencyManager = [] {
    if (Game* root = Game::Instance()) root->Renewables().Update();
  };
}

}  // namespace ashvale
