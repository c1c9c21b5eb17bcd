/*
 * Connects the treasure tower to the rest of the game by filling its service structs with lambdas,
 * so the manager, the scene and the dialogs reach saves, currencies, popups, sounds and analytics
 * only through those functions. Install registers a factory; the root runs it to make the adapter
 * that owns the manager and forwards game events to it. RegisterScene builds the scene's object
 * with its HUD, layout and services, and RegisterTemplates does the same for the dialogs. Scene
 * and dialogs find the manager through Of, which asks the current root on each call, so they hold
 * no pointer to it between calls. Grants and loot orbs put the run's record in the same save set
 * as the objects they give, to keep the two in step.
 */
#include "features/treasure_tower/game/TreasureTowerFeature.h"

#include <memory>
#include <utility>

#include "app/IAssetBundleService.h"
#include "app/IPurchaseLimitService.h"
#include "app/QVServices.h"
#include "app/RegisteredServices.h"
#include "assets/PrefabDB.h"
#include "assets/audio/MusicManager.h"
#include "assets/audio/NamedSound.h"
#include "board/Board.h"
#include "board/BuildMenu_ItemDefinition.h"
#include "board/BoardSite.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/ObjectPlacement.h"
#include "board/data/ItemSource.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/Globals.h"
#include "features/treasure_tower/TreasureTowerSceneManager.h"
#include "features/treasure_tower/ui/Component_UGUI_ModalTreasureTowerEntry.h"
#include "features/treasure_tower/ui/TreasureTowerDialogs.h"
#include "features/treasure_tower/ui/TreasureTowerHUD.h"
#include "features/treasure_tower/ui/TreasureTowerScreens.h"
#include "core/Clipboard.h"
#include "game/tips/table/TomeTipManager.h"
#include "ui/widgets/BouncingArrow.h"
#include "game/CameraManager.h"
#include "game/effects/FloatingText.h"
#include "game/GamePlacementServices.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/LevelSceneTemplates.h"
#include "game/LevelUtils.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/shop/ShopV2ItemData.h"
#include "save/sync/QVSyncManager.h"
#include "ui/localisation/ScriptLocalization.h"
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
#include "game/PlayedBoard.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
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
#include "ui/shell/UIPanelManager.h"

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
  // Services() runs while m_manager is being initialised and copies m_link and m_board into its
  // lambdas, so both must already be constructed. Some lambdas also capture this, so the object
  // has to stay at one address for its whole life; Install keeps it behind a unique_ptr.
  explicit GameTreasureTower(GameRoot& root)
      : m_link(root.Link()), m_board(root.Context().BoardInPlay()), m_manager(Services()) {}
  // The body runs before the members are destroyed, so the listeners and the beacon provider are
  // taken away while m_manager still exists. Otherwise an event arriving later would call into a
  // destroyed manager.
  ~GameTreasureTower() override {
    Unsubscribe();
    if (m_provider) BeaconMissionManager::DataProvider().RemoveProvider(*m_provider);
  }

  // The reference points into this object and is valid only as long as the adapter lives.
  TreasureTowerManager& Manager() { return m_manager; }
  void Init() override { m_manager.Init(); }
  // Without a scene instance nothing happens; the visit itself is started by the scene, not by the
  // manager.
  void OnTowerSceneLoaded() override {
    if (TreasureTowerSceneManager* scene = TreasureTowerSceneManager::TryGetInstance()) scene->OnSceneLoaded();
  }
  void ReloadFromSave() override { m_manager.ReloadFromSave(); }
  bool IsFeatureUnlocked() const override { return m_manager.IsFeatureUnlocked(); }

 private:
  using Events = ashvale::SystemEventManager<SystemEventType>;
  using Listener = Events::SystemEventListener;
  void HandleVireqUpdated(Events::SystemEvent) { m_manager.OnVireqGameWideExperimentsLoaded(); }
  void HandleDragonPowerIncreased(Events::SystemEvent) { m_manager.OnDragonPowerIncreased(); }
  void HandleLevelLoaded(Events::SystemEvent) { m_manager.OnLevelLoaded(Game::InHomeCampArea()); }
  // Every game action is passed on, not just matches: the manager gets one flag for "this was a
  // match" and one for "the player is in the home camp". A match outside the camp therefore
  // arrives as true, false.
  void HandleGameAction(GameActionTypeID action, DrawnObject*, std::int32_t) {
    m_manager.OnGameAction(action == GameActionTypeID::Match, Game::InHomeCampArea());
  }
  // A new delegate is bound on each call, and removal relies on two delegates with the same method
  // and object comparing equal. Adding and removing both go through here so that they cannot drift
  // apart.
  GameActionHandler::ActionDelegate ActionListener() {
    return GameActionHandler::ActionDelegate::Bind<&GameTreasureTower::HandleGameAction>(this);
  }

  // Undoes what the subscribe service sets up, and may run when nothing is subscribed. The three
  // system events are reached through the link, so they are skipped once the root is gone; the
  // game action listener sits in a static event and is removed in either case.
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

  // Builds the manager's whole view of the game. The lambdas capture in three ways: nothing where
  // a static class or singleton answers, a copy of the link or board where the root is needed, and
  // this where they change members of the adapter.
  TreasureTowerServices Services() {
    const PlayedBoard board = m_board;
    TreasureTowerServices s;
    s.sheet = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      return PrefabDB::GetAsset<ExcelTextDataObject>(name);
    };
    s.isKnownDefinition = [](const std::string& name) { return MatchObjectDefinition::Definitions.ContainsKey(name); };
    s.isHouseItem = [](const std::string& name) {
      // The check is itself an optional function of the loot table manager; while it is unset no
      // name counts as a house item.
      const auto& isHouseItem = WeightedLootTableManager::Instance().Services.isHouseItem;
      return isHouseItem && isHouseItem(name);
    };
    // The experiment values go through text, dumped from the store's own JSON type and parsed
    // again, which gives the manager an independent nlohmann value. No value at all means the
    // experiment has no data.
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
      // Empty entries in the result are dropped, so the list can be shorter than what was drawn:
      // three entries with one empty give two pairs. Callers must not assume one pair per roll.
      std::vector<std::pair<std::string, std::int32_t>> won;
      for (const auto& item : WeightedLootTableManager::Instance().GetLoot(table, rolls, "TreasureTower", false, &limits, canAward))
        if (item) won.emplace_back(item->ItemName, item->Quantity);
      return won;
    };
    // The second field separates a record that exists but could not be read from one that was
    // simply not found; without it both would look like a missing record.
    s.load = [] {
      auto loaded = QVSaveLoad::TryLoad<SaveData_TreasureTower>(SaveData_TreasureTower::ID);
      return TreasureTowerServices::Loaded{std::move(loaded.record), loaded.unreadable.has_value()};
    };
    // The record is copied into a shared object because the save runs on after this returns, and
    // later changes to the manager's record must not reach the copy being written. The caller is
    // not told the outcome. With saving disabled nothing is queued.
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
    // The address is kept so that the destructor can remove the same provider. The adapter does
    // not own it, so the provider has to stay alive until then.
    s.addBeaconProvider = [this](IBeaconDataProvider& provider) {
      BeaconMissionManager::DataProvider().AddProvider(provider);
      m_provider = &provider;
    };
    // Unsubscribes first, so calling it twice still leaves one registration per event; without
    // that each event would reach the manager twice. The list here and the one in Unsubscribe must
    // name the same events and handlers.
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
    s.campDragonPower = [board] { return DrawnObject::GetCampDragonPower(board.Context()); };
    s.canAfford = [](CurrencyID currency, std::int64_t amount) { return Currencies::CanAfford(currency, amount); };
    s.credit = [](CurrencyID currency, std::int64_t amount, EnumEconEarnType earnType) {
      (void)Currencies::Credit(currency, amount, earnType, nullptr);
    };
    // Only whether the amount was charged comes back; the other details of the charge result are
    // dropped. A caller must hand over the goods only on true.
    s.charge = [](CurrencyID currency, std::int64_t amount, EnumEconSpendType spendType, const std::string& item) {
      return Currencies::Charge(currency, amount, spendType, nullptr, item).charged;
    };
    s.purchasesAllowed = [] { return Currencies::Services().CanMakePurchase(); };
    // Used in place of save when a currency amount changed together with the run. Both go into one
    // set, so a payment is not queued for writing apart from the run it paid for.
    s.saveWithWallet = [](const SaveData_TreasureTower& record) {
      if (QVSaveLoad::SAVE_DISABLED()) return;
      // The essential files carry the player record with the wallet.
      SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
      set.Add(SaveData_TreasureTower::ID, std::make_shared<SaveData_TreasureTower>(record));
      QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
    };
    s.hasBundleService = [] { return ServiceLocator::Instance().HasService<IAssetBundleService>(); };
    // The test for the service comes first and short-circuits, so without a registered service the
    // answer is false and the service is not asked for.
    s.isBundleLoaded = [](const std::string& bundle) {
      return ServiceLocator::Instance().HasService<IAssetBundleService>() &&
             QVServices::GetAssetBundleService().IsAssetBundleLoaded(bundle);
    };
    // Needs a registered bundle service, which hasBundleService reports. The callback gets a text
    // on failure and no value on success.
    s.loadBundle = [](const std::string& bundle, std::function<void(std::optional<std::string>)> done) {
      QVServices::GetAssetBundleService().LoadAssetBundleAsync(
          bundle, nullptr,
          [done = std::move(done)](const AssetBundleMap& bundles, const std::optional<std::string>& error) {
            // An error with empty text does not count as a failure by itself; the bundle map then
            // decides. For example, an empty error with one bundle is a success, while no error
            // with no bundles is reported as a failure.
            if (error && !error->empty()) return done(*error);
            if (bundles.empty()) return done(std::string("no bundle came back"));
            done(std::nullopt);
          },
          BundlePriority::Medium);
    };
    // True from the moment loading starts, not only once the tower is on screen, so a load already
    // under way counts as open. The scene's own inTowerScene is narrower and is false while
    // loading.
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
      PopupManager::Show(std::make_shared<ModalTreasureTowerItemInfoPopupDefinition>(name, amount), PopupAdditionMode::STACK);
    };
    // The step is dropped when the scene changes before the delay is over, so nothing that must
    // happen, such as a save, may depend on it.
    s.later = [](double seconds, std::function<void()> step) {
      (void)GlobalsSceneUtils::WaitThenDo(static_cast<float>(seconds), std::move(step), GlobalsSceneUtils::AbortIfSceneChanges::Yes);
    };
    // The link is captured instead of a pointer to the root, so a call made after the root is gone
    // answers false instead of reading a dead object.
    s.shopV2Enabled = [link = m_link] {
      GameRoot* game = link.Get();
      return game && game->ShopV2Manager() && game->ShopV2Manager()->IsEnabled();
    };
    // Without a root or a shop manager no shop opens and onClosed is not run; shopV2Enabled tells
    // beforehand whether the shop can be used.
    s.openShopV2Gems = [link = m_link](bool cannotAfford, std::function<void()> onClosed) {
      if (GameRoot* game = link.Get(); game && game->ShopV2Manager())
        game->ShopV2Manager()->OpenShopV2(ShopV2_Tab_Behavior::Gems, cannotAfford, std::nullopt, std::move(onClosed));
    };
    // The object is searched for only when switching off, and its handle is remembered so that
    // switching on reaches the same object without a new search. Switching on with nothing
    // remembered changes nothing and returns false, as does switching off when no object of that
    // name is found.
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
    s.isEntryDialogVisible = [] { return Component_UGUI_ModalTreasureTowerEntry::IsVisible(); };
    // No value means no dialog is current. A definition can be current while its dialog object
    // does not exist yet; it is then reported as not showing. The last field is a borrowed pointer
    // and does not keep the definition alive.
    s.currentDialog = []() -> std::optional<TreasureTowerServices::CurrentDialog> {
      const std::shared_ptr<ModalDialogDefinition>& definition = PopupManager::CurrentDefinition();
      if (!definition) return std::nullopt;
      const IModalDialog* dialog = PopupManager::CurrentDialog();
      return TreasureTowerServices::CurrentDialog{definition->PrefabName, dialog && dialog->IsShowing(), definition.get()};
    };
    // With no limit service registered there is nothing to wait for, so the answer is false.
    s.purchaseLimitBusy = [] {
      const IPurchaseLimitService* limits = RegisteredPurchaseLimitService();
      return limits && limits->IsBusy();
    };
    // Without a limit service the answer comes at once, inside this call, with zero counts and the
    // unknown status. Callers must therefore be ready for the callback to run before getGachaCount
    // returns, as well as later.
    s.getGachaCount = [](TreasureTowerServices::LimitAnswer answer) {
      IPurchaseLimitService* limits = RegisteredPurchaseLimitService();
      if (!limits) return answer(0, 0, std::string(IPurchaseLimitService::k_statusUnknown));
      limits->GetPurchaseCount(SignedInPlayerId(), TreasureTowerManager::kGachaLimitKey, std::move(answer));
    };
    // Raises the count for the same player and key that getGachaCount reads; the two must keep
    // using one key, or the count shown and the count raised would differ. Without a service it
    // answers like getGachaCount and nothing is counted.
    s.incGachaCount = [](TreasureTowerServices::LimitAnswer answer) {
      IPurchaseLimitService* limits = RegisteredPurchaseLimitService();
      if (!limits) return answer(0, 0, std::string(IPurchaseLimitService::k_statusUnknown));
      limits->IncPurchaseCount(SignedInPlayerId(), TreasureTowerManager::kGachaLimitKey, std::move(answer));
    };
    s.sendPurchaseLimitEvent = [](const std::string& category, int remaining, const std::string& status) {
      QVAnalyticsHelper::SendPurchaseLimitEvent(category, remaining, status);
    };
    s.inHomeCamp = [] { return Game::InHomeCampArea(); };
    // Makes only the exported record of a reward, not an object on the board. No value comes back
    // when the name is unknown, when its definition entry is null or when the record cannot be
    // created, so the caller has to handle a reward that yields nothing.
    s.makeRewardObject = [board](const std::string& name) -> std::optional<QVSyncObject> {
      const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(name);
      if (!definition || !*definition) return std::nullopt;
      RegisterObjectTemplatesOffTheCamp(board);
      std::optional<SaveData_DrawnObject> record = DrawnObject::Create_SaveData(
          board.Site(), *definition, ItemSource::Custom(ItemSource::CustomSourceTreasureTower));
      if (!record) return std::nullopt;
      return record->Export();
    };
    // Three outcomes are possible. A name the shop has no building data for returns with
    // isBuilding false. A building whose build site is unnamed or has no definition returns with
    // isBuilding true and no site. Otherwise the site's exported record is filled in as well,
    // provided it could be created.
    s.buildingRewardOf = [link = m_link, board](const std::string& name) {
      TreasureTowerServices::BuildingReward building;
      GameRoot* game = link.Get();
      const ShopV2_BuildingItemData* data = game && game->ShopV2Manager() ? game->ShopV2Manager()->GetBuildItemData(name) : nullptr;
      if (!data) return building;
      building.isBuilding = true;
      if (!data->ItemDefinition || data->ItemDefinition->BuildSitePrefabName.empty() ||
          !MatchObjectDefinition::Definitions.ContainsKey(data->ItemDefinition->BuildSitePrefabName))
        return building;
      RegisterObjectTemplatesOffTheCamp(board);
      std::optional<SaveData_DrawnObject> site = DrawnObject::Create_SaveData_BuildSite(
          board.Site(), data->ItemDefinition, ItemSource::Custom(ItemSource::CustomSourceTreasureTower));
      if (site) building.site = site->Export();
      return building;
    };
    // An empty text means the item can be taken home; anything else is the reason for refusing.
    // The item is checked before the connection, so something that is not a house item gives
    // "InvalidItem" even when the save engine is disconnected.
    s.bringHomeRefusal = [](const QVSyncObject& record) -> std::string {
      const SaveData_DrawnObject object(record);
      const auto definition = object.Definition();
      if (!definition || !definition->HasCategory(CategoryID::HouseItems)) return "InvalidItem";
      // The bring-home rewards are written through the save engine.
      const IQVSyncManager* manager = QVSyncManager::Peek();
      if (!manager || !manager->IsConnected()) return "UnknownError";
      return {};
    };
    s.saveGrant = [](const SaveData_TreasureTower& record, const std::vector<QVSyncObject>& houseItems) {
      if (QVSaveLoad::SAVE_DISABLED()) return;
      // The wallet (in the essential files), the run with its granted mark and the house items the
      // grant gave, in one transaction.
      SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
      set.Add(SaveData_TreasureTower::ID, std::make_shared<SaveData_TreasureTower>(record));
      // The house file is loaded and rewritten only when the grant has house items; a grant of
      // currencies alone leaves it out of the set.
      if (!houseItems.empty()) {
        const std::string file = QVSaveLoad::GetBringItemsFilename(DragonHouseManager::GetDefaultHouseLevelId());
        // The file's present content is read first because the set replaces it as a whole and
        // earlier items must survive. When there is no record, or the record has no list, an empty
        // one is made: a file holding two items and a grant of three ends with five.
        std::shared_ptr<SaveData_BringHome> bringHome = QVSaveLoad::Load<SaveData_BringHome>(file);
        if (!bringHome) bringHome = std::make_shared<SaveData_BringHome>();
        if (!bringHome->m_drawnObjectsData) bringHome->m_drawnObjectsData.emplace();
        for (const QVSyncObject& item : houseItems) {
          SaveData_DrawnObject object(item);
          GamePlacementServices::ProcessRewardObjectForSave(object);
          bringHome->m_drawnObjectsData->push_back(std::move(object));
        }
        set.Add(file, std::move(bringHome));
      }
      QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
    };
    // Returns false only before an orb exists, when there is no camp, no board or no orb, so the
    // caller can keep the loot waiting and try again. From the moment the orb is made the answer
    // is true, even when saving is disabled, because trying again would give the loot twice.
    s.bubbleLoot = [link = m_link](const std::vector<QVSyncObject>& loot, std::optional<std::array<float, 3>> at,
                                   const SaveData_TreasureTower& record) {
      GameRoot* game = link.Get();
      Level* camp = game ? game->CurrentLevel() : nullptr;
      if (!camp || !camp->GetBoard()) return false;
      std::vector<SaveData_DrawnObject> records;
      records.reserve(loot.size());
      for (const QVSyncObject& item : loot) records.emplace_back(item);
      // Collected for the log line below, and done here because the records are moved into the orb
      // next and can no longer be read after that. A record without a name shows as a question
      // mark, as in "A, ?".
      std::string names;
      for (const SaveData_DrawnObject& object : records) names += (names.empty() ? "" : ", ") + object.m_prefabName.value_or("?");
      DrawnObject* orb = Level::CreateLevelLootOrbNewItems(std::move(records), TreasureTowerManager::kOrbLabelTerm,
                                                          LootOrbSourceID::TreasureTower);
      if (!orb) return false;
      orb->CustomLootBundle().IsLevelReward = false;
      Level::AttachRewardOrbParticles(*orb);
      // With no position given the orb appears at the middle of the screen, converted to world
      // space.
      if (at)
        orb->SetRootPosition((*at)[0], (*at)[1], (*at)[2]);
      else
        orb->SetRootPosition(GlobalsSceneUtils::GetScreenCenter_WorldSpace());
      CameraManager::SetFollowTarget(orb, true, false);
      platform::EngineLog::Log("TreasureTower: the loot orb of " + std::to_string(loot.size()) + " objects lands in the camp: " + names);
      (void)GlobalsSceneUtils::WaitThenDo(
          1.0f,
          [handle = platform::Handle<DrawnObject>(orb)] {
            // A second has passed since the orb was made, so it may have been destroyed, or opened
            // and emptied by the player. The handle then gives null or the bundle holds nothing,
            // and the orb is not moved.
            DrawnObject* landed = handle.Get();
            if (!landed || !landed->CustomLootBundle().HasInstanceLoot()) return;
            (void)ObjectPlacement::SwoopDropToFreeMetaCell(*landed);
          },
          GlobalsSceneUtils::AbortIfSceneChanges::Yes);
      if (QVSaveLoad::SAVE_DISABLED()) return true;
      // The camp's files with the orb and the record that no longer waits to bubble, together.
      SaveSet set;
      // The level files are added only when the camp has its save data; the tower record is added
      // regardless. Writing the orb and the record in separate saves could lose the loot or bubble
      // it again if the game stopped between them.
      if (camp->Data() && camp->Data()->Saves) AddLevelFilesWithNewObjects(set, *camp, {orb});
      set.Add(SaveData_TreasureTower::ID, std::make_shared<SaveData_TreasureTower>(record));
      QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
      return true;
    };
    // Sends the analytics event only; the balance itself is changed by credit, so this has to go
    // with a credit and cannot stand in for it.
    s.earnEvent = [](CurrencyID currency, std::int64_t amount) {
      QVAnalyticsHelper::SendEconEarnEvent(currency, static_cast<std::int32_t>(EnumEconEarnType::TT_RECEIVE_REWARDS),
                                           "treasure_tower", nullptr, -1, amount);
    };
    s.funnel = [](const TreasureTowerFunnelValues& values) { QVAnalyticsHelper::TreasureTowerFunnelEvent(values); };
    s.tutorialEvent = [](const std::string& item, std::int32_t step) {
      QVAnalyticsHelper::SendTutorialEvent("treasure_tower", item, step);
    };
    // The balances are read at the moment of the call. The coin field carries the Emblems balance,
    // and the gem field the Premium one.
    s.startStats = [] {
      StartLevelEventData data;
      data.i_level = "treasure_tower";
      data.i_currentCoin = static_cast<std::int64_t>(Currencies::GetCurrencyAmount(CurrencyID::Emblems));
      data.i_currentGem = static_cast<std::int64_t>(Currencies::GetCurrencyAmount(CurrencyID::Premium));
      data.i_currentStone = static_cast<std::int64_t>(Currencies::GetCurrencyAmount(CurrencyID::Stone));
      QVAnalyticsHelper::SendStartLevelEvent(data);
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

  // Off the camp (in the tower) reward objects are made for their records only, from the templates
  // a level registers.
  static void RegisterObjectTemplatesOffTheCamp(const PlayedBoard& board) {
    // Does nothing inside a home area or without a running engine. Both record makers call it
    // right before creating a record, so that the templates are there even when the player is in
    // the tower.
    platform::Engine* engine = platform::Engine::Current();
    if (engine && !Game::InAHomeArea()) LevelSceneTemplates::RegisterObjectTemplates(*engine, board.Site().Context());
  }

  // Gives the root or null, and is read by the lambdas and by Unsubscribe. It has to be declared
  // before m_manager, whose initialiser copies it.
  GameRootLink m_link;
  // The board whose dragon power the tower reads and where its reward records are made.
  PlayedBoard m_board;
  // Borrowed; null until the manager registers its provider, in which case the destructor has
  // nothing to remove.
  IBeaconDataProvider* m_provider = nullptr;
  // Set when the event system is switched off and used again to switch it back on; empty before
  // the first switch-off.
  platform::Handle<platform::GameObject> m_eventSystem;
  // Declared last on purpose: members are built in declaration order and destroyed in reverse. The
  // manager thus starts with its services' sources ready, and goes first, while the members its
  // lambdas use through this still exist. A new member that Services() reads belongs above this
  // line.
  TreasureTowerManager m_manager;
};

}  // namespace

// The root exposes only an interface, so the cast checks that the tower really is this adapter.
// The result is null without a root, without a tower or with another implementation, and callers
// must allow for that.
TreasureTowerManager* TreasureTowerFeature::Of(GameRoot* root) {
  auto* tower = root ? dynamic_cast<GameTreasureTower*>(root->TreasureTower()) : nullptr;
  return tower ? &tower->Manager() : nullptr;
}

namespace {

// Destroys an object kept outside the scene together with the scene's object.
class SceneOwnedObject final : public platform::Component {
 public:
  // Asks for no ticks, as the component acts only when it is destroyed.
  SceneOwnedObject() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::GameObject> Owned;
  // The handle gives null if the owned object was already destroyed by something else, so it is
  // not destroyed a second time.
  void OnDestroy() override {
    if (platform::GameObject* owned = Owned.Get()) engine().Destroy(owned);
  }
};

// The tower scene's services from the game: the root's manager, the waits, draws, dialogs, sounds
// and the way home.
TreasureTowerSceneServices SceneServices() {
  // None of these lambdas captures the scene or the root; each looks up what it needs when called.
  // The struct can therefore be copied freely and outlives neither of them dangerously through a
  // stored pointer.
  TreasureTowerSceneServices s;
  s.manager = [] { return TreasureTowerFeature::Of(Game::Instance()); };
  // The HUD the scene put on the engine-UI HUD root.
  s.findHUD = []() -> ITreasureTowerHUD* {
    // Inactive objects are searched too, because the scene hides the HUD and a search of active
    // objects alone would miss it then. The root transform may be absent, which also counts as no
    // HUD.
    platform::Transform* root = UIPanelManager::GetRootTransform(UIPanelType::UGUI_HUD);
    return root ? root->gameObject().GetComponentInChildren<TreasureTowerHUD>(platform::IncludeInactive::Yes)
                : nullptr;
  };
  // The floors, backgrounds and effects come from the templates, loaded when their bundle is.
  s.instantiate = [](const std::string& name, platform::Transform* parent, std::function<void(platform::GameObject*)> made) {
    // The template may arrive much later, so the parent is held by handle and looked up again on
    // arrival. If the template is missing, or the parent was null or has been destroyed meanwhile,
    // made is called with null; a scene waiting for its floor thus still gets an answer and can go
    // on.
    PrefabDB::GetPrefabAsync(name, [name, parent = parent ? platform::Handle<platform::GameObject>(&parent->gameObject())
                                                          : platform::Handle<platform::GameObject>(),
                                    made = std::move(made)](std::shared_ptr<const Prefab> prefab) {
      platform::GameObject* under = parent.Get();
      if (!prefab || !under) return made(nullptr);
      made(prefab->Instantiate(&under->transform()));
    });
  };
  s.playSound = [](const std::string& sound) { NamedSound::Play(sound); };
  s.later = [](double seconds, std::function<void()> step) {
    (void)GlobalsSceneUtils::WaitThenDo(static_cast<float>(seconds), std::move(step), GlobalsSceneUtils::AbortIfSceneChanges::Yes);
  };
  s.random01 = [] { return static_cast<double>(Globals::RandomFloat()); };
  // Both bounds are inclusive, hence the minus one: a count of 5 draws from 0 to 4. The count must
  // be at least 1, since 0 would ask for the range 0 to -1.
  s.randomIndex = [](int count) { return Globals::RandomInt(0, count - 1); };
  s.inTowerScene = [] { return GameRoot::GameState() == GameStateID::InTreasureTowerScene; };
  s.requestLoadHome = [] {
    if (Game* game = Game::Instance()) game->Request_LoadHome();
  };
  s.sendEndStats = [](float seconds) {
    EndLevelEventData data;
    data.i_levelEndState = static_cast<std::int32_t>(EnumLevelEndStatus::TREASURE_TOWER);
    data.i_level = "Level_Treasure_Tower";
    data.i_totalLevelsPlayed = 0;
    data.i_duration = seconds;
    QVAnalyticsHelper::SendEndLevelEvent(data);
  };
  // Chooses the definition and the way it joins the popup queue. The two leave questions and the
  // rarity help receive onClosed; the collect and first-time dialogs have no use for it, so no
  // callback comes from them. The step number matters only to the first-time dialog.
  s.showModal = [](TreasureTowerSceneServices::Modal modal, std::shared_ptr<TreasureTowerActionParams> params,
                   std::int32_t ftueState, std::function<void()> onClosed) {
    using M = TreasureTowerSceneServices::Modal;
    std::shared_ptr<ModalDialogDefinition> definition;
    PopupAdditionMode mode = PopupAdditionMode::STACK;
    switch (modal) {
      case M::ConfirmLeaveWithRewards:
      // Both questions use one definition class and are built from the pending action's parameters
      // and the close callback.
      case M::ConfirmLeaveWithoutRewards:
        definition = std::make_shared<ModalTreasureTowerConfirmLeaveDefinition>(std::move(params), std::move(onClosed));
        break;
      case M::CollectRewards:
        definition = ModalDialogDefinition::Create("ModalTreasureTower_CollectRewards");
        break;
      case M::FTUE:
        definition = std::make_shared<ModalTreasureTowerFTUEDefinition>(
            static_cast<SaveData_TreasureTowerFTUEState::FTUE_States>(ftueState));
        break;
      case M::RarityHelp:
        definition = std::make_shared<ModalTreasureTowerRarityHelpDefinition>(std::move(onClosed));
        // Replaces the current dialog instead of lying on top of it; all the other cases keep the
        // default STACK.
        mode = PopupAdditionMode::REPLACE;
        break;
    }
    // Still empty when the value matches no case or Create gave nothing. False tells the scene
    // that no dialog will open, so it must not wait for one to close.
    if (!definition) return false;
    // The name is read here because the definition is moved away in the next statement. The number
    // in brackets is the first-time step and is logged for the other dialogs too.
    platform::EngineLog::Log("TreasureTower: showing " + definition->PrefabName + " (" + std::to_string(ftueState) + ")");
    PopupManager::Show(std::move(definition), mode);
    return true;
  };
  s.dialogShowing = [] {
    const IModalDialog* dialog = PopupManager::CurrentDialog();
    // A current definition alone is not enough: its dialog may not be made yet or may already be
    // hiding, so all three conditions must hold.
    return PopupManager::CurrentDefinition() && dialog && dialog->IsShowing();
  };
  s.logError = [](const std::string& line) { Logger::Factory::Create("ashvale.TreasureTowerSceneManager").Error(line); };
  s.logInfo = [](const std::string& line) { platform::EngineLog::Log("TreasureTower: " + line); };
  return s;
}

}  // namespace

void TreasureTowerFeature::RegisterScene(platform::Engine& engine) {
  engine.RegisterScene(kSceneName, [](platform::Engine& e) {
    platform::GameObject* object = e.CreateGameObject("TreasureTowerSceneManager");
    // The HUD lives on the engine-UI HUD root, which outlasts the scene: the scene's object takes it
    // away when the scene goes.
    if (platform::Transform* hudRoot = UIPanelManager::GetRootTransform(UIPanelType::UGUI_HUD);
        hudRoot && e.HasTemplate(TreasureTowerHUD::kTemplateName))
      object->AddComponent<SceneOwnedObject>()->Owned = e.InstantiateTemplate(TreasureTowerHUD::kTemplateName, hudRoot);
    // Added before the layout is built because BuildSceneLayout receives the component together
    // with its object.
    auto* scene = object->AddComponent<TreasureTowerSceneManager>();
    TreasureTowerScreens::BuildSceneLayout(*object, *scene);
    // Has to be in place before the scene's Start, which looks for the HUD through these services.
    scene->SetServices(SceneServices());
  });
}

// Fills one struct and hands it to the screens at the end, so a new service must be set before
// that last call. The lambdas capture nothing and ask the game at the time of use, which lets the
// templates be registered before a root exists.
void TreasureTowerFeature::RegisterTemplates(platform::Engine& engine) {
  TreasureTowerUI ui;
  ui.manager = [] { return Of(Game::Instance()); };
  ui.inCamp = [] { return Game::IsInCamp(); };
  ui.canAfford = [](CurrencyID currency, std::int64_t amount) { return Currencies::CanAfford(currency, amount); };
  ui.currencyAmount = [](CurrencyID currency) { return static_cast<std::int64_t>(Currencies::GetCurrencyAmount(currency)); };
  ui.notEnoughGems = [] { Currencies::ShowNotEnoughPremiumCurrency(false); };
  ui.canMakePurchase = [] { return Currencies::Services().CanMakePurchase(); };
  ui.uiEvent = [](const std::string& button, const std::string& screen) { QVAnalyticsHelper::SendUIEvent_Revised(button, screen); };
  ui.beaconFunnel = [](const std::string& beacon, const std::string& step, const std::string& type) {
    QVAnalyticsHelper::SendBeaconFunnelEvent(beacon, step, 0, "", type);
  };
  ui.hideBeaconArrows = [] { BouncingArrow::Disable(HelpArrowTypeID::DragonHouseBeacon); };
  ui.showUnlockTip = [] { (void)TomeTipManager::ShowGameTip(GameTipTypeID::TT_Tutorial_Unlock); };
  // Either one is enough: the victory screen by its popup name, or a tutorial of the tip manager.
  ui.victoryOrTutorialShowing = [] { return PopupManager::IsShowing("VictoryScreen_UGUI") || TomeTipManager::AnyTutorialShowing(); };
  ui.copyToClipboard = [](const std::string& text) { (void)Clipboard::SetText(text); };
  ui.log = [](const std::string& line) { platform::EngineLog::Log(line); };
  ui.logError = [](const std::string& line) { Logger::Factory::Create("ashvale.TreasureTowerManager").Error(line); };
  ui.later = [](double seconds, std::function<void()> step) {
    (void)GlobalsSceneUtils::WaitThenDo(static_cast<float>(seconds), std::move(step), GlobalsSceneUtils::AbortIfSceneChanges::Yes);
  };
  ui.playSound = [](const std::string& sound) { NamedSound::Play(sound, SoundBundleMode::BasedOnItemLevel); };
  ui.randomIndex = [](int count) { return Globals::RandomInt(0, count - 1); };
  ui.playSoundAt = [](const std::string& bundle, platform::GameObject& at, std::int32_t itemLevel) {
    // The position is read when the sound starts, from the same object that is passed along as its
    // source.
    NamedSound::PlayAt(bundle, &at, at.transform().position(), SoundBundleMode::BasedOnItemLevel, itemLevel);
  };
  ui.rewardedFunnel = [](const std::string& type, const std::string& step, std::int32_t gemAmount, bool enabled,
                         bool rateLimited, bool costLimited) {
    QVAnalyticsHelper::SendRewardedFunnelEvent(type, step, gemAmount, enabled, rateLimited, costLimited);
  };
  ui.floatOverUI = [](const std::string& text, const std::string& textPrefab, platform::GameObject& over, float sideways,
                      float rise, float rotation, float growToScale) {
    // The shared pointer is held in a local for the whole call, because the floating text is given
    // only the raw pointer. That pointer is null when the template is not found.
    const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(textPrefab);
    (void)FloatingText::CreateOverUGUI(text, prefab.get(), over, sideways, rise, rotation, growToScale);
  };
  TreasureTowerScreens::RegisterTemplates(engine, ui);
}

// Only stores the factory; no tower exists until the root calls it with itself. The factory must
// produce the adapter type that Of casts to, or the scene and the dialogs would find no manager.
void TreasureTowerFeature::Install(GameContext& context) {
  context.Features().treasureTower.create = [](GameRoot& root) -> std::unique_ptr<ITreasureTowerManager> {
    return std::make_unique<GameTreasureTower>(root);
  };
}

}  // namespace ashvale
