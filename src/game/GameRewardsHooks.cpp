/*
 * Wires the watch-to-earn and renewable-currency managers into the reward services, the wallet,
 * the player record and the frame steps. Install does all of it in one pass, while the callbacks
 * it hands out run later, when their holders call them. The callbacks that need the root capture a
 * GameRootLink by value and look the root up on each call, so a root that has gone is noticed at
 * that moment and not through a stale pointer. The two record hooks at the top follow the same
 * pattern for saving and loading.
 */
#include "game/GameRewardsHooks.h"

#include <memory>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "economy/rewards/RewardServices.h"
#include "economy/rewards/W2EManager.h"
#include "game/GamePlace.h"
#include "game/experiments/QVExperimentState.h"
#include "game/experiments/VireqManager.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// Checks the locator first, so GetDB is asked only when a persistency service is registered; the
// caller gets null otherwise.
IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// The player record's part of one manager of the root: filled on every save, handed over on every
// load; nothing once the root is gone.
class RenewablesHook final : public IPlayerDataHook {
 public:
  explicit RenewablesHook(GameRootLink root) : m_root(std::move(root)) {}
  void OnSave(SaveData_PlayerData& record) override {
    if (GameRoot* game = m_root.Get()) game->Renewables().OnSave(record);
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    if (GameRoot* game = m_root.Get()) game->Renewables().OnLoad(record);
  }

 private:
  GameRootLink m_root;
};

// Same shape as RenewablesHook, but kept as its own type because each hook is installed under its
// own part of the player record.
class W2EHook final : public IPlayerDataHook {
 public:
  explicit W2EHook(GameRootLink root) : m_root(std::move(root)) {}
  void OnSave(SaveData_PlayerData& record) override {
    if (GameRoot* game = m_root.Get()) game->W2E().OnSave(record);
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    if (GameRoot* game = m_root.Get()) game->W2E().OnLoad(record);
  }

 private:
  GameRootLink m_root;
};

}  // namespace

// The services are built in a local and moved into the caller's object at the end, so whoever
// holds a reference to that object sees the complete set. The assignment replaces the whole
// struct: a service set there earlier and not set here is lost.
void GameRewardsHooks::Install(GameRoot& game, RewardServices& installed) {
  const GameRootLink link = game.Link();
  RewardServices services;
  services.w2eManager = [link]() -> W2EManager* {
    GameRoot* root = link.Get();
    return root ? &root->W2E() : nullptr;
  };
  services.fetchSheet = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
    return PrefabDB::GetAsset<ExcelTextDataObject>(name);
  };
  services.eventBus = [link]() -> SystemEventManager<SystemEventType>* {
    GameRoot* root = link.Get();
    return root ? &root->SystemEventManager() : nullptr;
  };
  // The record is gathered when the callback runs, so it holds the state of that moment. The save
  // is not awaited: the caller gets control back without learning whether it succeeded.
  services.savePlayerData = [link] {
    GameRoot* root = link.Get();
    if (!root || QVSaveLoad::SAVE_DISABLED()) return;
    auto record = std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(root, Preferences()));
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySave(std::move(record), false));
  };
  services.inAHomeArea = [link] { return GamePlace(link.Get()).InAHomeArea(); };
  services.canMakePurchase = [] { return Currencies::CanMakePurchase(); };
  services.w2eExperimentData = []() -> std::optional<W2EExperimentData> {
    return QVExperimentState::Data().W2EExperimentData;
  };
  // Gives null until the Vireq manager reports ready, so callers must handle having no overrides,
  // also early in a run.
  services.experiments = [link]() -> const AshvaleAppConfig::ExperimentOverrides* {
    GameRoot* root = link.Get();
    ashvale::VireqManager* manager = root ? root->VireqManager() : nullptr;
    return manager && manager->IsVireqReady() ? manager : nullptr;
  };
  // The funnel reports the place's switches as the manager sees them at the step: whether the
  // place's experiment turns it on, and whether its rate or its gem cost keeps the video back.
  services.sendRewardedFunnelEvent = [link](const std::string& type, const std::string& step, std::int32_t gemAmount) {
    // These values are reported as they stand when the root is gone or no listed place has this
    // type as its StatKey.
    bool enabled = true, rateLimited = false, costLimited = false;
    if (GameRoot* root = link.Get()) {
      const W2EManager& w2e = root->W2E();
      for (const W2EFeature feature : {W2EFeature::DuplicateItem, W2EFeature::QuestSkip, W2EFeature::ChestRoom,
                                       W2EFeature::RefillRenewableCurrency, W2EFeature::LiveEventBeaconMission}) {
        const W2EManager::FeatureState* state = w2e.GetFeatureState(feature);
        // Finds the place by its key. If type equals the StatKey of QuestSkip, DuplicateItem is
        // passed over, the three switches are read for QuestSkip, and the break leaves the
        // remaining places unasked. A place without a state is passed over too.
        if (!state || state->FeatureConfig.StatKey != type) continue;
        enabled = w2e.IsFeatureEnabled(feature);
        rateLimited = w2e.IsFeatureRateLimited(feature);
        costLimited = w2e.IsFeatureCostLimited(feature, gemAmount);
        break;
      }
    }
    QVAnalyticsHelper::SendRewardedFunnelEvent(type, step, gemAmount, enabled, rateLimited, costLimited);
  };
  installed = std::move(services);

  // The wallet treats every currency the renewable manager keeps as renewable.
  WalletServices wallet = Currencies::Services();
  // The wallet starts as a copy of the services in use, and just the members set below change, so
  // the others survive the install. With the root gone no currency counts as renewable and both
  // limits read 0.
  wallet.isRenewableCurrency = [link](CurrencyID currency) {
    GameRoot* root = link.Get();
    return root && root->Renewables().IsRenewableCurrency(currency);
  };
  wallet.renewableHardCap = [link](CurrencyID currency) -> std::int64_t {
    GameRoot* root = link.Get();
    return root ? root->Renewables().GetCurrencyHardMax(currency) : 0;
  };
  wallet.renewableSoftMax = [link](CurrencyID currency) -> std::int64_t {
    GameRoot* root = link.Get();
    return root ? root->Renewables().GetCurrencySoftMax(currency) : 0;
  };
  wallet.sendReadjustChaliceCapEvent = [] { QVAnalyticsHelper::SendReadjustChaliceCapEvent(); };
  Currencies::InstallServices(std::move(wallet));

  PlayerDataHooks::Install(PlayerDataPart::RenewableCurrencies, std::make_shared<RenewablesHook>(link));
  PlayerDataHooks::Install(PlayerDataPart::WatchToEarn, std::make_shared<W2EHook>(link));

  // The order of these two assignments does not matter: the place of each step in the frame is
  // fixed by GameFrameSteps, not by when it is filled.
  game.Steps().w2eManager = [link] {
    if (GameRoot* root = link.Get()) root->W2E().Update();
  };
  game.Steps().renewableCurrencyManager = [link] {
    if (GameRoot* root = link.Get()) root->Renewables().Update();
  };
}

}  // namespace ashvale
