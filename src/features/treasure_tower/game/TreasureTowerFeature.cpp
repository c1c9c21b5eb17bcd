#include "features/treasure_tower/game/TreasureTowerFeature.h"

#include <memory>
#include <utility>

#include "app/IAssetBundleService.h"
#include "app/IPurchaseLimitService.h"
#include "app/QVServices.h"
#include "app/RegisteredServices.h"
#include "assets/PrefabDB.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "core/GlobalsSceneUtils.h"
#include "core/GuidText.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "economy/WeightedLootTableManager.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/GameBoardContext.h"
#include "game/GameRoot.h"
#include "game/TreasureTowerHooks.h"
#include "game/TreasureTowerProgress.h"
#include "game/experiments/KvStoreManager.h"
#include "game/shop/ShopV2Manager.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/Component_UGUI_ModalHowToPlayPages.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// The help action opens the how-to-play pages the host registers under this template.
static_assert(std::string_view(TreasureTowerManager::kHowToPlayPrefab) ==
              std::string_view(Component_UGUI_ModalHowToPlayPages::kTreasureTowerPrefabName));

Logger& Log() { return Logger::Factory::Create("ashvale.TreasureTowerManager"); }

// The root's manager behind the game's view of it, with the listener and beacon registration it
// holds on the game's behalf.
class GameTreasureTower final : public ITreasureTowerManager, public ITreasureTowerProgress {
 public:
  explicit GameTreasureTower(GameRoot& root) : m_link(root.Link()), m_manager(Services()) {}
  ~GameTreasureTower() override {
    Unsubscribe();
    if (m_provider) BeaconMissionManager::DataProvider().RemoveProvider(*m_provider);
  }

  TreasureTowerManager& Manager() { return m_manager; }
  void Init() override { m_manager.Init(); }
  void ReloadFromSave() override { m_manager.ReloadFromSave(); }
  bool IsFeatureUnlocked() const override { return m_manager.IsFeatureUnlocked(); }

 private:
  using Events = ashvale::SystemEventManager<SystemEventType>;
  using Listener = Events::SystemEventListener;
  void HandleVireqUpdated(Events::SystemEvent) { m_manager.OnVireqGameWideExperimentsLoaded(); }
  void HandleDragonPowerIncreased(Events::SystemEvent) { m_manager.OnDragonPowerIncreased(); }
  void HandleLevelLoaded(Events::SystemEvent) { m_manager.OnLevelLoaded(Game::InHomeCampArea()); }
  void HandleGameAction(GameActionTypeID action, DrawnObject*, std::int32_t) {
    m_manager.OnGameAction(action == GameActionTypeID::Match, Game::InHomeCampArea());
  }
  GameActionHandler::ActionDelegate ActionListener() {
    return GameActionHandler::ActionDelegate::Bind<&GameTreasureTower::HandleGameAction>(this);
  }

  void Unsubscribe() {
    if (GameRoot* root = m_link.Get()) {
      Events& events = root->SystemEventManager();
      events.Unsubscribe(SystemEventType::VireqUpdated, Listener::Bind<&GameTreasureTower::HandleVireqUpdated>(this));
      events.Unsubscribe(SystemEventType::DragonPowerIncreased,
                         Listener::Bind<&GameTreasureTower::HandleDragonPowerIncreased>(this));
      events.Unsubscribe(SystemEventType::LevelLoaded, Listener::Bind<&GameTreasureTower::HandleLevelLoaded>(this));
    }
    GameActionHandler::OnAction.RemoveListener(ActionListener());
  }

  TreasureTowerServices Services() {
    TreasureTowerServices s;
    s.sheet = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      return PrefabDB::GetAsset<ExcelTextDataObject>(name);
    };
    s.isKnownDefinition = [](const std::string& name) { return MatchObjectDefinition::Definitions.ContainsKey(name); };
    s.isHouseItem = [](const std::string& name) {
      const auto& isHouseItem = WeightedLootTableManager::Instance().Services.isHouseItem;
      return isHouseItem && isHouseItem(name);
    };
    s.kvData = []() -> std::optional<nlohmann::json> {
      KvStoreManager::Json values;
      if (!KvStoreManager::TryGetExperimentData(KvStoreManager::ExperimentType::TreasureTower, values)) return std::nullopt;
      return nlohmann::json::parse(values.dump());
    };
    s.lootTablesReady = [] { return WeightedLootTableManager::Instance().IsWeightedLootTablesReady(); };
    s.getLoot = [](const std::string& table, int rolls, const TreasureTowerServices::Limits& limits) {
      // Every item may be awarded: the tower bars nothing beyond its limits.
      const WeightedLootTableManager::CustomCanAwardLootFunction canAward = [](const LootItem&,
                                                                               const WeightedLootTableManager::ItemList&) {
        return true;
      };
      std::vector<std::pair<std::string, std::int32_t>> won;
      for (const auto& item : WeightedLootTableManager::Instance().GetLoot(table, rolls, "TreasureTower", false, &limits, canAward))
        if (item) won.emplace_back(item->ItemName, item->Quantity);
      return won;
    };
    s.load = [] {
      auto loaded = QVSaveLoad::TryLoad<SaveData_TreasureTower>(SaveData_TreasureTower::ID);
      return TreasureTowerServices::Loaded{std::move(loaded.record), loaded.unreadable.has_value()};
    };
    s.save = [](const SaveData_TreasureTower& record) {
      if (QVSaveLoad::SAVE_DISABLED()) return;
      SaveSet set;
      set.Add(SaveData_TreasureTower::ID, std::make_shared<SaveData_TreasureTower>(record));
      QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
    };
    s.nowSynced = [] { return QVDate::CurrentUnixTimeInS_Synced(); };
    s.campScore = [] { return Game::CampScore(); };
    s.currencyAmount = [](CurrencyID currency) { return static_cast<std::int64_t>(Currencies::GetCurrencyAmount(currency)); };
    s.currencyCapWithBoost = [](CurrencyID currency) {
      return static_cast<std::int64_t>(Currencies::GetCurrencyCapWithBoost(currency));
    };
    s.forceSetCurrencyCap = [](CurrencyID currency, std::int64_t cap) {
      Currencies::ForceSetCurrencyCap(currency, static_cast<Currencies::Amount>(cap));
    };
    s.newRunId = [] { return NewGuidText(); };
    s.addBeaconProvider = [this](IBeaconDataProvider& provider) {
      BeaconMissionManager::DataProvider().AddProvider(provider);
      m_provider = &provider;
    };
    s.subscribe = [this] {
      Unsubscribe();
      if (GameRoot* root = m_link.Get()) {
        Events& events = root->SystemEventManager();
        events.Subscribe(SystemEventType::VireqUpdated, Listener::Bind<&GameTreasureTower::HandleVireqUpdated>(this));
        events.Subscribe(SystemEventType::DragonPowerIncreased,
                         Listener::Bind<&GameTreasureTower::HandleDragonPowerIncreased>(this));
        events.Subscribe(SystemEventType::LevelLoaded, Listener::Bind<&GameTreasureTower::HandleLevelLoaded>(this));
      }
      GameActionHandler::OnAction.AddListener(ActionListener());
    };
    s.campDragonPower = [] { return DrawnObject::GetCampDragonPower(GameBoardContext::CurrentBoardContext()); };
    s.canAfford = [](CurrencyID currency, std::int64_t amount) { return Currencies::CanAfford(currency, amount); };
    s.credit = [](CurrencyID currency, std::int64_t amount, EnumEconEarnType earnType) {
      (void)Currencies::Credit(currency, amount, earnType, nullptr);
    };
    s.charge = [](CurrencyID currency, std::int64_t amount, EnumEconSpendType spendType, const std::string& item) {
      return Currencies::Charge(currency, amount, spendType, nullptr, item).charged;
    };
    s.purchasesAllowed = [] { return Currencies::Services().CanMakePurchase(); };
    s.saveWithWallet = [](const SaveData_TreasureTower& record) {
      if (QVSaveLoad::SAVE_DISABLED()) return;
      // The essential files carry the player record with the wallet.
      SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
      set.Add(SaveData_TreasureTower::ID, std::make_shared<SaveData_TreasureTower>(record));
      QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
    };
    s.hasBundleService = [] { return ServiceLocator::Instance().HasService<IAssetBundleService>(); };
    s.isBundleLoaded = [](const std::string& bundle) {
      return ServiceLocator::Instance().HasService<IAssetBundleService>() &&
             QVServices::GetAssetBundleService().IsAssetBundleLoaded(bundle);
    };
    s.loadBundle = [](const std::string& bundle, std::function<void(std::optional<std::string>)> done) {
      QVServices::GetAssetBundleService().LoadAssetBundleAsync(
          bundle, nullptr,
          [done = std::move(done)](const AssetBundleMap& bundles, const std::optional<std::string>& error) {
            if (error && !error->empty()) return done(*error);
            if (bundles.empty()) return done(std::string("no bundle came back"));
            done(std::nullopt);
          },
          BundlePriority::Medium);
    };
    s.towerSceneLoadingOrShown = [] {
      return GameRoot::GameState() == GameStateID::LoadingTreasureTowerScene ||
             GameRoot::GameState() == GameStateID::InTreasureTowerScene;
    };
    s.requestOpenScene = [] {
      if (Game* game = Game::Instance()) game->Request_LoadTreasureTowerScene();
    };
    s.showStackedDialog = [](const std::string& prefab) {
      // The tower's dialogs come with its screens; a dialog whose template the build lacks is not
      // queued, so the queue is not asked for a dialog it cannot make.
      if (!PrefabDB::PrefabExists(prefab)) {
        platform::EngineLog::Log("TreasureTower: no template for " + prefab + " yet; nothing is shown");
        return;
      }
      platform::EngineLog::Log("TreasureTower: showing " + prefab + " (STACK)");
      PopupManager::Show(prefab, PopupAdditionMode::STACK);
    };
    s.showConfirmPurchase = [](TreasureTowerServices::ConfirmPurchase confirm) {
      auto definition = std::make_shared<ModalConfirmPurchaseDefinition>(
          confirm.headerTerm, confirm.bodyTerm, CurrencyID::Premium, confirm.price, true, true, nullptr, true,
          std::move(confirm.onConfirm), nullptr, std::move(confirm.onCannotAfford));
      PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
    };
    s.showItemInfo = [](const std::string& name, std::int32_t amount) {
      platform::EngineLog::Log("TreasureTower: item info for " + name + " x" + std::to_string(amount));
      PopupManager::Show(std::string(kItemInfoPrefab), PopupAdditionMode::STACK);
    };
    s.later = [](double seconds, std::function<void()> step) {
      (void)GlobalsSceneUtils::WaitThenDo(static_cast<float>(seconds), std::move(step), GlobalsSceneUtils::AbortIfSceneChanges::Yes);
    };
    s.shopV2Enabled = [link = m_link] {
      GameRoot* game = link.Get();
      return game && game->ShopV2Manager() && game->ShopV2Manager()->IsEnabled();
    };
    s.openShopV2Gems = [link = m_link](bool cannotAfford, std::function<void()> onClosed) {
      if (GameRoot* game = link.Get(); game && game->ShopV2Manager())
        game->ShopV2Manager()->OpenShopV2(ShopV2_Tab_Behavior::Gems, cannotAfford, std::nullopt, std::move(onClosed));
    };
    s.setEventSystemActive = [this](bool active) {
      if (!active) {
        platform::Engine* engine = platform::Engine::Current();
        platform::GameObject* found = engine ? engine->Find("EventSystem") : nullptr;
        m_eventSystem = found ? platform::Handle<platform::GameObject>(found) : platform::Handle<platform::GameObject>();
      }
      platform::GameObject* object = m_eventSystem.Get();
      if (object) object->SetActive(active);
      return object != nullptr;
    };
    s.currentDialog = []() -> std::optional<TreasureTowerServices::CurrentDialog> {
      const std::shared_ptr<ModalDialogDefinition>& definition = PopupManager::CurrentDefinition();
      if (!definition) return std::nullopt;
      const IModalDialog* dialog = PopupManager::CurrentDialog();
      return TreasureTowerServices::CurrentDialog{definition->PrefabName, dialog && dialog->IsShowing(), definition.get()};
    };
    s.purchaseLimitBusy = [] {
      const IPurchaseLimitService* limits = RegisteredPurchaseLimitService();
      return limits && limits->IsBusy();
    };
    s.getGachaCount = [](TreasureTowerServices::LimitAnswer answer) {
      IPurchaseLimitService* limits = RegisteredPurchaseLimitService();
      if (!limits) return answer(0, 0, std::string(IPurchaseLimitService::k_statusUnknown));
      limits->GetPurchaseCount(SignedInPlayerId(), TreasureTowerManager::kGachaLimitKey, std::move(answer));
    };
    s.incGachaCount = [](TreasureTowerServices::LimitAnswer answer) {
      IPurchaseLimitService* limits = RegisteredPurchaseLimitService();
      if (!limits) return answer(0, 0, std::string(IPurchaseLimitService::k_statusUnknown));
      limits->IncPurchaseCount(SignedInPlayerId(), TreasureTowerManager::kGachaLimitKey, std::move(answer));
    };
    s.sendPurchaseLimitEvent = [](const std::string& category, int remaining, const std::string& status) {
      QVAnalyticsHelper::SendPurchaseLimitEvent(category, remaining, status);
    };
    s.storeFunnelOpen = [](const std::string& screen) {
      QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "storeOpen", screen);
    };
    s.uiEvent = [](const std::string& button, const std::string& screen) {
      QVAnalyticsHelper::SendUIEvent_Revised(button, screen);
    };
    s.logError = [](const std::string& line) { Log().Error(line); };
    s.logWarning = [](const std::string& line) { Log().Warn(line); };
    // The start-up summary goes to the engine's log, where a run's log shows it.
    s.logInfo = [](const std::string& line) { platform::EngineLog::Log("TreasureTower: " + line); };
    s.engineError = [](const std::string& line) { platform::EngineLog::LogError(line); };
    return s;
  }

  static constexpr const char* kItemInfoPrefab = "ModalTreasureTower_ItemInfoPopup";

  GameRootLink m_link;
  IBeaconDataProvider* m_provider = nullptr;
  platform::Handle<platform::GameObject> m_eventSystem;
  TreasureTowerManager m_manager;
};

}  // namespace

TreasureTowerManager* TreasureTowerFeature::Of(GameRoot* root) {
  auto* tower = root ? dynamic_cast<GameTreasureTower*>(root->TreasureTower()) : nullptr;
  return tower ? &tower->Manager() : nullptr;
}

void TreasureTowerFeature::Install() {
  TreasureTowerHooks hooks;
  hooks.create = [](GameRoot& root) -> std::unique_ptr<ITreasureTowerManager> {
    return std::make_unique<GameTreasureTower>(root);
  };
  TreasureTowerHooks::Install(std::move(hooks));
}

}  // namespace ashvale
