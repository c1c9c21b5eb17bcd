#include "features/treasure_tower/game/TreasureTowerFeature.h"

#include <memory>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "core/GuidText.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "economy/WeightedLootTableManager.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "game/Game.h"
#include "game/GameRoot.h"
#include "game/TreasureTowerHooks.h"
#include "game/experiments/KvStoreManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"

namespace ashvale {
namespace {

Logger& Log() { return Logger::Factory::Create("ashvale.TreasureTowerManager"); }

// The root's manager behind the game's view of it, with the listener and beacon registration it
// holds on the game's behalf.
class GameTreasureTower final : public ITreasureTowerManager {
 public:
  explicit GameTreasureTower(GameRoot& root) : m_link(root.Link()), m_manager(Services()) {}
  ~GameTreasureTower() override {
    Unsubscribe();
    if (m_provider) BeaconMissionManager::DataProvider().RemoveProvider(*m_provider);
  }

  TreasureTowerManager& Manager() { return m_manager; }
  void Init() override { m_manager.Init(); }

 private:
  using Events = ashvale::SystemEventManager<SystemEventType>;
  using Listener = Events::SystemEventListener;
  void HandleVireqUpdated(Events::SystemEvent) { m_manager.OnVireqGameWideExperimentsLoaded(); }

  void Unsubscribe() {
    if (GameRoot* root = m_link.Get())
      root->SystemEventManager().Unsubscribe(SystemEventType::VireqUpdated,
                                             Listener::Bind<&GameTreasureTower::HandleVireqUpdated>(this));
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
      if (GameRoot* root = m_link.Get())
        root->SystemEventManager().Subscribe(SystemEventType::VireqUpdated,
                                             Listener::Bind<&GameTreasureTower::HandleVireqUpdated>(this));
    };
    s.logError = [](const std::string& line) { Log().Error(line); };
    s.logWarning = [](const std::string& line) { Log().Warn(line); };
    // The start-up summary goes to the engine's log, where a run's log shows it.
    s.logInfo = [](const std::string& line) { platform::EngineLog::Log("TreasureTower: " + line); };
    s.engineError = [](const std::string& line) { platform::EngineLog::LogError(line); };
    return s;
  }

  GameRootLink m_link;
  IBeaconDataProvider* m_provider = nullptr;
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
    auto tower = std::make_unique<GameTreasureTower>(root);
    const GameRootLink link = root.Link();
    // Tower tokens drop from loot tables only once the tower is unlocked.
    WeightedLootTableManager::Instance().Services.treasureTowerUnlocked = [link] {
      const TreasureTowerManager* manager = Of(link.Get());
      return manager && manager->SaveData() && manager->SaveData()->HasUnlocked;
    };
    return tower;
  };
  TreasureTowerHooks::Install(std::move(hooks));
}

}  // namespace ashvale
