// The game's data load over the built-in content, with the engine stepped frame by frame after the
// services have booted: the 65 modules in order, their frames and bar, the new-game wallet, the
// finalisation's first-scene wait, and the stop at a failing module.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "app/Context.h"
#include "app/IGameLoaderScreen.h"
#include "app/ILoadingGameRoot.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetMap.h"
#include "assets/AssetMapObject.h"
#include "assets/PrefabDB.h"
#include "assets/QVAssetBundleServiceUtility.h"
#include "board/BuildMenu_ItemDefinition.h"
#include "board/DeadLevel.h"
#include "board/TilesetManager.h"
#include "board/data/MatchDataSettings.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"
#include "core/EventDispatcher.h"
#include "core/Globals.h"
#include "core/LoadedXmlData.h"
#include "core/QVDate.h"
#include "core/QuorHandler.h"
#include "core/TermTable.h"
#include "core/ThreadQueueSystem.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/GameDataLoad.h"
#include "game/GameServices.h"
#include "game/GoalManager.h"
#include "game/LevelDataManager.h"
#include "game/creatures/Monster.h"
#include "game/creatures/SleepingTimeData.h"
#include "game/settings/Modal_Battery.h"
#include "game/shop/TimedShopManager.h"
#include "game/tips/table/TomeTipManager.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/web/WebTransfer.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "support/AnalyticsAdapterDouble.h"
#include "support/Deadline.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"
#include "support/TermsForTests.h"

namespace ashvale {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;
using testing_support::LogCapture;

// The modules of the load as the game defines them: class, plain or script, loader status, weight
// (script modules) and whether the load waits a frame after the module.
struct ModuleRow {
  const char* name;
  bool script;
  GameLoaderState state;
  float weight;
  bool waitsFrame;
};

constexpr GameLoaderState S0 = GameLoaderState::Uninitialized;
constexpr GameLoaderState S1 = GameLoaderState::Services;
constexpr GameLoaderState S2 = GameLoaderState::CheckingForUpdates;
constexpr GameLoaderState S4 = GameLoaderState::Loading;
constexpr GameLoaderState S5 = GameLoaderState::Done;

const std::vector<ModuleRow> kModules = {
    {"PreLoadModule", false, S2, 0, false},
    {"ABTestLoadModule", true, S2, 1, false},
    {"AssetMapLoadModule", true, S0, 5, false},
    {"AssetBundleLoadModule", true, S4, 12, false},
    {"LocalisationLoadModule", true, S2, 2, false},
    {"AssetPreloaderModule", true, S4, 1, false},
    {"ChinaAuthModule", true, S2, 1, false},
    {"KvStoreManagerLoadModule", true, S4, 1, false},
    {"PostServicesInitModule", true, S1, 1, false},
    {"GlobalsScriptLoadModule", true, S4, 1, true},
    {"TomeTipScriptLoadModule", true, S4, 1, false},
    {"LandTilesetScriptLoadModule", true, S4, 1, false},
    {"CurrenciesScriptLoadModule", true, S4, 1, false},
    {"LootTablesScriptLoadModule", true, S4, 2, false},
    {"MatchRecipeScriptLoadModule", true, S4, 1, true},
    {"ObjectDefinitionsScriptLoadModule", true, S4, 3, true},
    {"ProjectilesScriptLoadModule", true, S4, 2, false},
    {"DragonDefinitionScriptLoadModule", true, S4, 2, false},
    {"EnemyDefinitionScriptLoadModule", true, S4, 1, false},
    {"EnemyScenarioDefinitionScriptLoadModule", true, S4, 1, true},
    {"VireqManagerLoadModule", true, S4, 1, false},
    {"SaveLoadScriptLoadModule", true, S4, 1, false},
    {"LevelDataScriptLoadModule", true, S4, 2, true},
    {"BuildMenuDataScriptLoadModule", true, S4, 1, false},
    {"ShopMenuDataScriptLoadModule", true, S4, 1, false},
    {"GoalsScriptLoadModule", true, S4, 2, false},
    {"ShoutsScriptLoadModule", true, S4, 1, false},
    {"EggNestChestMapLoadModule", true, S4, 0.5f, false},
    {"RetentionChestsLoadModule", true, S4, 1, false},
    {"MatchRecipeCleanupLoadModule", true, S4, 2, false},
    {"TimedShopMenuDataLoadModule", true, S4, 1, false},
    {"SleepingTimeDataLoadModule", true, S4, 0.2f, false},
    {"CinematicsDataLoadModule", true, S4, 0.2f, false},
    {"EggBankItemDropDataLoadModule", true, S4, 0.2f, false},
    {"DragonShrineLoadModule", true, S4, 1, true},
    {"PlayerGameDataLoadModule", true, S4, 1, false},
    {"SettingsDataLoadModule", true, S4, 0.2f, false},
    {"OwnedMonstersDataLoadModule", true, S4, 1, false},
    {"TutorialDataLoadModule", true, S4, 0.5f, false},
    {"ObjectStatesDataLoadModule", true, S4, 2, false},
    {"MetricsDataLoadModule", true, S4, 0.2f, false},
    {"AudioManagerLoadModule", true, S4, 0.2f, false},
    {"EggBankLoadModule", true, S4, 0.2f, false},
    {"PurchaseHistoryLoadModule", true, S4, 0.2f, false},
    {"WorldMapDataLoadModule", true, S4, 0.2f, false},
    {"EventsLoadModule", true, S4, 1, false},
    {"BreedsDataLoadModule", true, S4, 0.2f, false},
    {"SaveEssentialsLoadModule", true, S4, 2, true},
    {"BillingLoadModule", true, S4, 1, true},
    {"RoyalPassLoadModule", true, S4, 1, false},
    {"DailyStreakLoadModule", true, S4, 1, false},
    {"ShopV2LoadModule", true, S4, 1, false},
    {"DragonHouseLoadModule", true, S4, 1, true},
    {"W2EManagerLoadModule", true, S4, 1, true},
    {"FlyByShopsManagerLoadModule", true, S4, 1, true},
    {"DragonMissionsLoadModule", true, S4, 1, true},
    {"WeightedLootTableLoadModule", true, S4, 1, true},
    {"CloudIsleLoadModule", true, S4, 1, true},
    {"SeasonalOffersLoadModule", true, S4, 1, true},
    {"DenChestConfigManagerLoadModule", true, S4, 1, true},
    {"QuorHandlerLoadModule", true, S4, 1, true},
    {"TreasureTowerLoadModule", true, S4, 1, true},
    {"PostLoadCleanupModule", false, S5, 0, false},
    {"AskTrackingConsentModule", false, S5, 0, false},
    {"LoadFinalisationModule", false, S5, 0, false},
};

// The loader screen of the test: the status and bar values, with the frame each arrived in.
class RecordingLoaderScreen final : public IGameLoaderScreen {
 public:
  RecordingLoaderScreen() { IGameLoaderScreen::SetInstance(this); }
  ~RecordingLoaderScreen() override { IGameLoaderScreen::ClearInstance(this); }
  void SetGameLoaderState(GameLoaderState state) override { states.push_back(state); }
  void SetLoadProgressTo(float progress) override {
    bar.push_back({progress, platform::Engine::Get().clock().frameCount()});
  }
  struct BarValue {
    float value;
    int frame;
  };
  std::vector<GameLoaderState> states;
  std::vector<BarValue> bar;
};

class FakeGameRoot final : public ILoadingGameRoot {
 public:
  void SetLastSavedTime(std::int64_t unixSeconds) override { lastSavedTime = unixSeconds; }
  std::int64_t LastSessionTime() const override { return lastSessionTime; }
  void SetLastSessionTime(std::int64_t unixSeconds) override {
    lastSessionTime = unixSeconds;
    ++sessionTimeSets;
  }
  bool DidFirstSceneLoad() const override { return firstSceneLoaded; }

  std::int64_t lastSavedTime = 0;
  std::int64_t lastSessionTime = 1700000000;
  int sessionTimeSets = 0;
  bool firstSceneLoaded = true;
};

// Starts the load from its Update, as the game root does, and ticks it every frame.
class LoadDriver final : public platform::Component {
 public:
  LoadDriver() : Component(platform::Ticks::Update) {}
  LoadGameDataParameters parameters;
  std::unique_ptr<PromiseGameModuleLoader> loader;
  int framesTicked = 0;

 protected:
  void Update() override {
    if (!loader) loader = GameDataLoad::Start(parameters);
    if (!loader->IsRunning()) return;
    ++framesTicked;
    loader->Tick(engine().clock().deltaTime());
  }
};

// The component that runs the sync manager's routines.
struct SaveHost : platform::Component {};

// An analytics adapter that hands every event to a callback.
std::shared_ptr<testing_support::AnalyticsAdapterDouble> FunnelAdapter(
    std::function<void(const std::string&, const AnalyticsEventData&)> callback) {
  auto adapter = std::make_shared<testing_support::AnalyticsAdapterDouble>("Funnel");
  adapter->onEvent = std::move(callback);
  return adapter;
}

class GameDataLoadTest : public testing::Test {
 protected:
  // The event registrations of the test's own; none at first.
  testing_support::OwnSlot<EventDispatcherListeners> eventListeners;
  // The asset-bundle utility's state of the test's own, as at a fresh start.
  testing_support::OwnSlot<AssetBundleUtility::Kept> assetBundleUtility;
  // The script modules' totals of the test's own, all 0 at first.
  testing_support::OwnSlot<APromiseScriptLoadModule::ScriptTotals> scriptTotals;
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    ResetAll();
    std::filesystem::remove_all(m_dataDir);
    platform::EngineOptions options;
    options.dataDir = m_dataDir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    m_engine = std::make_unique<platform::Engine>(options);
    // A built-in asset map that lists no bundle: every sheet and map is read from the content folder,
    // and the asset steps never reach for the content network.
    AssetMapObject emptyMap;
    emptyMap.version = 1;
    m_engine->resources().AddText(AssetBundleUtility::GetAssetMapFilenameWithoutExtension(), emptyMap.ToJson());
    Context::GetInstance().CreateContext(AssetBundleUtility::kContext, ForceOverride::No);
    (void)Context::GetInstance().PutData(AssetBundleUtility::kContext, "downloadEnabledByProject", false,
                                         IfExists::Update);
    // The load funnel as the started services' analytics service hands it to its adapters.
    SetAnalyticsAdapters({FunnelAdapter([this](const std::string& name, const AnalyticsEventData& data) {
      if (name == "load" || name == "load_v3")
        events.push_back(std::string(name == "load" ? "1" : "3") + ":" + data.at("type"));
    })});
    // The save database in the data folder, as the game root opens it before the load.
    std::filesystem::create_directories(m_dataDir);
    platform::Component* saveHost = m_engine->CreateGameObject("SaveHost")->AddComponent<SaveHost>();
    QVSyncManager::CreateLegacyInstance((m_dataDir / "av_db.db").string(), "av_db", saveHost, true);
  }
  void TearDown() override {
    SetAnalyticsAdapters({});
    syncManager.reset();
    ResetAll();
    m_engine.reset();
    std::filesystem::remove_all(m_dataDir);
  }
  static void ResetAll() {
    QVSyncManagerSQLite::SetNewGameHook({});
    QuorHandler::Destroy();
    QVServices::Reset();
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
    Globals::ResetLoadedValues();
    MatchObjectDefinition::ClearAllDefinitions();
    MatchRecipe::CleanUp();
    PrefabDB::ClearCache();
    AssetMap::Unload();
    TilesetManager::Instance().ClearCache();
    // The land tileset's load registers the dead levels, the building step appends its catalogue.
    DeadLevel::ClearDeadLevels();
    BuildMenu_ItemDefinition::MenuItemDefinitions().clear();
    GoalManager::Shutdown();
    GoalManager::ClearAllGoals();
    LevelDataManager::Clear();
    // The timed shop offers the load registered, and the language it chose.
    TimedShopManager::Clear();
  }

  // The game's parameters, with callbacks that record what the load reports.
  LoadGameDataParameters MakeParameters() {
    m_hidden = m_engine->CreateGameObject("HUD");
    LoadGameDataParameters p;
    p.EnableAfterLoading = {m_hidden, nullptr};
    p.Game = &root;
    p.OnGameDataLoaded = [this](bool loaded) {
      dataLoaded.push_back(loaded);
      dataLoadedFrame = m_engine->clock().frameCount();
    };
    p.OnDailyQuestDataRecieved = [this](const SaveData_DailyQuest* record) {
      ++dailyQuestCalls;
      dailyQuestWasNull = record == nullptr;
    };
    p.AskForTrackingConsent = [this](platform::Promise promise) {
      consent = promise;
      if (resolveConsentAtOnce) promise.Resolve();
    };
    return p;
  }

  // A game root stand-in that starts the load with those parameters.
  LoadDriver& MakeDriver() {
    platform::GameObject* host = m_engine->CreateGameObject("Game");
    LoadDriver* driver = host->AddComponent<LoadDriver>();
    driver->parameters = MakeParameters();
    return *driver;
  }

  // One frame, once the web transfers in flight have ended: the A/B step holds the load on its
  // register call, which takes real time, so a loaded machine plays the same frames.
  void Frame() {
    for (testing_support::Deadline deadline; platform::WebWorker::Get().InFlightCount() > 0 && !deadline.Passed();)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_engine->Advance(kDelta);
  }
  // Steps frames until the load ends (a minute of real time at most).
  void RunToEnd(LoadDriver& driver) {
    for (testing_support::Deadline deadline; (!driver.loader || driver.loader->IsRunning()) && !deadline.Passed();)
      Frame();
  }

  static constexpr double kDelta = 1.0 / 60.0;
  // The services as the game starts them: the core app completes its boot on the next frame, once
  // the tracking bridge's script has started.
  bool StartServicesNow() {
    (void)StartServices(ASHVALE_CONTENT_DIR);
    m_engine->Advance(kDelta);
    return QVServices::isReady();
  }
  // The save facade's hooks and switches of the test's own.
  testing_support::OwnSlot<QVSaveLoad::State> saveLoad;
  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  std::filesystem::path m_dataDir = testing_support::UniqueTempPath("ashvale-game-data");
  // The map sources of the test's own; none installed at first.
  testing_support::OwnSlot<XmlTextSources> xmlSources;
  // The load's asset step makes the game's asset logger and points map reading at the bundles:
  // into the test's own.
  testing_support::OwnSlot<QVAssetBundleServiceUtility::Kept> assetServiceUtility;
  // The tips the load builds.
  testing_support::OwnSlot<TomeTipManager> m_tips;
  std::unique_ptr<platform::Engine> m_engine;
  platform::GameObject* m_hidden = nullptr;
  FakeGameRoot root;
  // The wallet the load fills: the test's own.
  testing_support::OwnSlot<Currencies> ownWallet;
  std::vector<bool> dataLoaded;
  int dataLoadedFrame = 0;
  int dailyQuestCalls = 0;
  bool dailyQuestWasNull = false;
  bool resolveConsentAtOnce = true;
  platform::Promise consent;
  std::vector<std::string> events;
};

std::vector<std::string> ResultLines(const std::string& funnel) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < funnel.size()) {
    const std::size_t end = funnel.find('\n', start);
    const std::string line = funnel.substr(start, end - start);
    if (line.starts_with("Step: ")) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST_F(GameDataLoadTest, AHeadlessRunLoadsTheBuiltInContentThroughAllModules) {
  ASSERT_TRUE(StartServicesNow());
  // The frames the services' start took, before the load.
  const int startFrames = static_cast<int>(m_engine->clock().frameCount());
  RecordingLoaderScreen screen;
  Logger& pendingLog = Logger::Factory::Create("ashvale.PendingLoadModules");
  pendingLog.SetLevel(LogLevel::Info);
  LogCapture log;
  LoadDriver& driver = MakeDriver();
  RunToEnd(driver);
  pendingLog.SetLevel(LogLevel::Warn);

  PromiseGameModuleLoader& loader = *driver.loader;
  ASSERT_EQ(loader.State(), PromiseGameModuleLoader::RunState::Completed) << loader.FunnelText();
  // No partner SDK is bound here: the store's start reports it, the start-up sign-in finds no player
  // id, the attribution adapter finds no attribution SDK, and the load goes on.
  for (const std::string& line : log.Errors())
    if (line != "Error while initializing Billing." && line != "_playerId not set" &&
        !line.ends_with("AppsFlyer couldn't be initialized due to an exception.") &&
        line != "std::runtime_error: there is no attribution SDK on this platform")
      ADD_FAILURE() << "unexpected error line: " << line;

  // The modules, their bases, statuses, weights and frame waits, in the game's order.
  ASSERT_EQ(loader.ScriptModules().size(), kModules.size());
  float totalWeight = 0.0f;
  for (std::size_t i = 0; i < kModules.size(); ++i) {
    const ModuleRow& row = kModules[i];
    const APromiseGameLoadModule& module = *loader.ScriptModules()[i];
    SCOPED_TRACE(std::to_string(i + 1) + " " + row.name);
    EXPECT_EQ(module.ModuleName(), row.name);
    // The asset-map step starts with no status and records another once the map has loaded (here
    // DownloadingUpdates: the empty map lists none of the core bundles as packed or cached).
    const GameLoaderState reported =
        std::string(row.name) == "AssetMapLoadModule" ? GameLoaderState::DownloadingUpdates : row.state;
    EXPECT_EQ(module.GameLoaderState(), reported);
    EXPECT_EQ(module.WaitOneFrameOnCompletion(), row.waitsFrame);
    EXPECT_FALSE(module.IsOptionalModule());
    const auto* script = dynamic_cast<const APromiseScriptLoadModule*>(&module);
    ASSERT_EQ(script != nullptr, row.script);
    if (script) {
      EXPECT_FLOAT_EQ(script->LoadScriptWeight(), row.weight);
      totalWeight += row.weight;
    }
  }
  EXPECT_NEAR(totalWeight, 78.0f, 1e-4f);
  EXPECT_NEAR(APromiseScriptLoadModule::Totals().weights, 78.0f, 1e-4f);
  EXPECT_EQ(APromiseScriptLoadModule::Totals().count, 53);  // modules 2 to 9 go in as pre-load modules

  // The funnel: one success line per module, in order.
  std::vector<std::string> expectedLines;
  for (const ModuleRow& row : kModules)
    expectedLines.push_back(std::string("Step: ") + row.name +
                            " Optional: False  Result: <color=green>Success</color>");
  EXPECT_THAT(ResultLines(loader.FunnelText()), ElementsAreArray(expectedLines));
  EXPECT_TRUE(loader.FunnelText().starts_with("[LOADING FUNNEL] Game module processing result...:\n"));

  // One frame for the start, the frames the A/B step holds the load until the A/B test service's
  // boot flow has finished (its register call to the content's server fails), and one more for each
  // module that waits a frame; each script module moves the bar to the sum of the finished weights
  // over 78 in the frame it ran.
  ASSERT_FALSE(screen.bar.empty());
  EXPECT_GE(screen.bar[0].frame, startFrames + 1);
  const int abTestFrames = screen.bar[0].frame - startFrames - 1;
  int frame = screen.bar[0].frame;
  float finished = 0.0f;
  std::size_t barIndex = 0;
  for (const ModuleRow& row : kModules) {
    if (row.script) {
      SCOPED_TRACE(row.name);
      finished += row.weight;
      ASSERT_LT(barIndex, screen.bar.size());
      EXPECT_NEAR(screen.bar[barIndex].value, finished / 78.0f, 1e-5f);
      EXPECT_EQ(screen.bar[barIndex].frame, frame);
      ++barIndex;
    }
    if (row.waitsFrame) ++frame;
  }
  ASSERT_EQ(screen.bar.size(), barIndex + 1);
  EXPECT_EQ(screen.bar.back().value, 1.0f);
  EXPECT_EQ(driver.framesTicked, 19 + abTestFrames);
  EXPECT_EQ(frame, startFrames + 19 + abTestFrames);

  // Statuses: one per module, and Done again from the clean-up's analytics step.
  std::vector<GameLoaderState> expectedStates;
  for (const ModuleRow& row : kModules) {
    expectedStates.push_back(row.state);
    if (std::string(row.name) == "PostLoadCleanupModule") expectedStates.push_back(S5);
  }
  EXPECT_THAT(screen.states, ElementsAreArray(expectedStates));

  // The game's callbacks and the load events.
  EXPECT_THAT(dataLoaded, testing::ElementsAre(true));
  EXPECT_EQ(dataLoadedFrame, startFrames + 19 + abTestFrames);
  EXPECT_EQ(dailyQuestCalls, 1);
  // The new player's first player record carries a fresh daily-quest record, which is handed on.
  EXPECT_FALSE(dailyQuestWasNull);
  EXPECT_EQ(consent.State(), platform::PromiseState::Resolved);
  // The services' start-up sends its own two steps first.
  EXPECT_THAT(events, testing::ElementsAre("1:core_services_init", "3:core_services_init",
                                           "1:additional_services_init", "3:additional_services_init",
                                           "1:ab_test_loaded", "3:ab_test_loaded", "1:asset_map_loaded", "3:asset_map_loaded", "1:asset_bundles_loaded",
                                           "3:asset_bundles_loaded", "3:china_auth_start", "3:china_auth_success",
                                           "3:data_globals", "3:data_definitions",
                                           "1:save_migration", "3:save_migration", "3:save_essentials",
                                           "1:all_data_loaded", "3:all_data_loaded", "1:game_data_load_finish",
                                           "3:game_data_load_finish"));

  // What the built modules loaded.
  EXPECT_EQ(Monster::s_baseNumConcurrentHarvesters, 3);
  EXPECT_GT(MatchObjectDefinition::Definitions.Count(), 10);
  EXPECT_EQ(MatchRecipe::MatchRecipes, nullptr);  // dropped by the clean-up module
  EXPECT_TRUE(QuorHandler::IsInitialized());
  EXPECT_NE(QuorHandler::GetSystem<ThreadQueueSystem>(), nullptr);
  EXPECT_TRUE(m_hidden->activeSelf());
  EXPECT_NE(TilesetManager::Instance().FindCachedTileset("Land"), nullptr);
  EXPECT_EQ(LevelDataManager::Current().LevelData.Count(), 15);
  EXPECT_TRUE(log.Contains("LevelDataManager: 15 levels loaded, 0 stars earned"));
  EXPECT_TRUE(log.Contains("GoalManager: 44 goals loaded"));
  EXPECT_EQ(GoalManager::Current().AllGoals.size(), 44u);
  EXPECT_EQ(SleepingTimeData::Rows().size(), 3u) << "the content's mastery tiers";

  // The tip table of the content.
  EXPECT_TRUE(log.Contains("TomeTipManager: 55 tips with 2 further pages loaded"));
  // The modules of features not in this build say so.
  // Pending modules, finalisation (the no-purchase-mode event; the launch milestone, the device,
  // storage-path and settings events are sent;
  // the saved settings record is read by the settings and audio steps now; the pending cloud upload
  // is cloud save's, the camp upload for visitors the friend service's). The tutorial, metrics,
  // egg-bank and purchase-history steps load their files; the CRM offer assignment is requested; the
  // store starts.
  EXPECT_EQ(log.Count("is not in this build"), 10);
  // The shop and building catalogues load from the content.
  EXPECT_TRUE(log.Contains("ShopMenu_ItemDefinition: 10 shop items under 3 tags in the shop catalogue"));
  EXPECT_TRUE(log.Contains("BuildMenu_ItemDefinition: 2 buildings in the building catalogue"));
}

TEST_F(GameDataLoadTest, ANewGameSetsTheWalletAndTheLastSavedTime) {
  // Without the save database (the sync manager off) there is no player record: a new game.
  syncManager.emplace();
  ASSERT_TRUE(StartServicesNow());
  RecordingLoaderScreen screen;
  LoadDriver& driver = MakeDriver();
  RunToEnd(driver);
  ASSERT_EQ(driver.loader->State(), PromiseGameModuleLoader::RunState::Completed) << driver.loader->FunnelText();

  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 95);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Stone), 30);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 200);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Energy), 60 + 8);  // base chalice storage + 8
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Life), 5);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Dust), 0);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::TreasureTower_Token), 0);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Booster_Shovel), 3);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Booster_Bomb), 2);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Booster_Swapper), 2);
  EXPECT_TRUE(Currencies::Current().SaveApplied);
  ASSERT_TRUE(Currencies::Current().NextEnergyTime.has_value());
  // One chalice period from the new game on (the frames since then may have crossed a second).
  EXPECT_THAT(Currencies::Current().NextEnergyTime->Appointment_SecondsUntil(),
              testing::AllOf(testing::Ge(299), testing::Le(300)));

  const std::int64_t now = QVDate::CurrentUnixTimeInS_Synced();
  EXPECT_LE(std::llabs(root.lastSavedTime - now), 1);
  EXPECT_GT(root.lastSavedTime, 0);
  // The last session time is set again to its own value.
  EXPECT_EQ(root.sessionTimeSets, 1);
  EXPECT_EQ(root.lastSessionTime, 1700000000);
}

TEST_F(GameDataLoadTest, TheSettingsLoadForcesCampAutonomyAndMarksThePerformanceResetOnce) {
  ASSERT_TRUE(StartServicesNow());
  ASSERT_FALSE(AshvaleAppConfig::DRAGON_PAUSE_ENABLED()) << "the built-in settings have no dragon pause";
  ASSERT_FALSE(QVServices::GetDB().GetBool("PerformanceResetDone", false));
  Game::CampAutonomyOn = false;
  Modal_Battery::IsHighPerformance = true;
  testing_support::LogCapture log;
  RecordingLoaderScreen screen;
  LoadDriver& driver = MakeDriver();
  RunToEnd(driver);
  ASSERT_EQ(driver.loader->State(), PromiseGameModuleLoader::RunState::Completed) << driver.loader->FunnelText();
  EXPECT_TRUE(Game::CampAutonomyOn);
  EXPECT_TRUE(QVServices::GetDB().GetBool("PerformanceResetDone", false));
  // A new installation starts in battery saving.
  EXPECT_FALSE(Modal_Battery::IsHighPerformance);
  EXPECT_EQ(m_engine->application().targetFrameRate, 30);
  EXPECT_TRUE(log.Contains("Setting Target FPS to: 30"));
}

TEST_F(GameDataLoadTest, TheDataIsReportedLoadedBeforeTheFirstSceneAndTheLoadEndsAfterIt) {
  ASSERT_TRUE(StartServicesNow());
  RecordingLoaderScreen screen;
  root.firstSceneLoaded = false;
  resolveConsentAtOnce = false;
  LoadDriver& driver = MakeDriver();
  // Up to the game's consent flow (the A/B step before it takes real time), then 30 frames more.
  const auto atConsent = [&driver] {
    return driver.loader && driver.loader->CurrentModule() &&
           driver.loader->CurrentModule()->ModuleName() == "AskTrackingConsentModule";
  };
  for (testing_support::Deadline deadline; !atConsent() && !deadline.Passed();) Frame();
  for (int i = 0; i < 30; ++i) Frame();

  // Waiting for the game's consent flow, with no time-out.
  PromiseGameModuleLoader& loader = *driver.loader;
  ASSERT_TRUE(loader.IsRunning());
  ASSERT_NE(loader.CurrentModule(), nullptr);
  EXPECT_EQ(loader.CurrentModule()->ModuleName(), "AskTrackingConsentModule");
  EXPECT_TRUE(dataLoaded.empty());
  consent.Resolve();
  m_engine->Advance(kDelta);

  // The data is loaded; the finalisation waits for the first scene.
  EXPECT_THAT(dataLoaded, testing::ElementsAre(true));
  for (int i = 0; i < 5; ++i) m_engine->Advance(kDelta);
  EXPECT_TRUE(loader.IsRunning());
  EXPECT_EQ(loader.CurrentModule()->ModuleName(), "LoadFinalisationModule");
  EXPECT_LT(screen.bar.back().value, 1.0f + 1e-6f);
  EXPECT_EQ(screen.bar.size(), 61u);  // the final 1 comes only after the finalisation

  root.firstSceneLoaded = true;
  m_engine->Advance(kDelta);
  EXPECT_EQ(loader.State(), PromiseGameModuleLoader::RunState::Completed);
  EXPECT_EQ(screen.bar.back().value, 1.0f);
  EXPECT_THAT(dataLoaded, testing::ElementsAre(true));
}

// Failures that the game's environment can cause at different points of the load.
struct FailureCase {
  const char* name;
  const char* failingModule;
  const char* reason;  // part of the exception's message
  bool bootServices = true;
  bool loaderScreen = true;
  bool contentMissing = false;
  bool gameRoot = true;
  bool consentFlow = true;
  bool consentRejected = false;
  const char* levelSheet = nullptr;  // replaces the built-in level sheet's text
};

class GameDataLoadFailureTest : public GameDataLoadTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(GameDataLoadFailureTest, StopsAtTheFailingModuleAndNeverReportsTheDataLoaded) {
  const FailureCase& c = GetParam();
  if (c.bootServices) {
    ASSERT_TRUE(StartServicesNow());
  }
  std::unique_ptr<RecordingLoaderScreen> screen;
  if (c.loaderScreen) screen = std::make_unique<RecordingLoaderScreen>();
  if (c.contentMissing) m_engine->resources().SetRoot("/nonexistent/content");
  if (c.levelSheet) m_engine->resources().AddText("Data/_Data_Levels", c.levelSheet);
  LogCapture log;
  LoadDriver& driver = MakeDriver();
  if (!c.gameRoot) driver.parameters.Game = nullptr;
  if (!c.consentFlow) driver.parameters.AskForTrackingConsent = nullptr;
  if (c.consentRejected) {
    driver.parameters.AskForTrackingConsent = [](platform::Promise promise) {
      promise.Reject(std::make_exception_ptr(std::runtime_error("consent flow failed")));
    };
  }
  RunToEnd(driver);

  PromiseGameModuleLoader& loader = *driver.loader;
  ASSERT_EQ(loader.State(), PromiseGameModuleLoader::RunState::Stopped);
  ASSERT_NE(loader.FailedModule(), nullptr);
  EXPECT_EQ(loader.FailedModule()->ModuleName(), c.failingModule);
  EXPECT_THAT(PromiseGameModuleLoader::MessageOf(loader.FailedModule()->Exception()), HasSubstr(c.reason));
  EXPECT_TRUE(loader.FunnelText().starts_with(std::string("Loading exited early due to failure in [") +
                                              c.failingModule + "]\n"));
  EXPECT_TRUE(log.Contains(std::string("Loading exited early due to failure in [") + c.failingModule + "]"));
  EXPECT_TRUE(dataLoaded.empty());

  // No module after the failing one ran.
  std::size_t failedAt = 0;
  while (loader.ScriptModules()[failedAt].get() != loader.FailedModule()) ++failedAt;
  for (std::size_t i = failedAt + 1; i < loader.ScriptModules().size(); ++i) {
    EXPECT_FALSE(loader.ScriptModules()[i]->Successful()) << kModules[i].name;
  }
  // The game-system host (module 61) exists only when the load got that far.
  EXPECT_EQ(QuorHandler::Instance() != nullptr, failedAt > 60);
  if (screen && !screen->bar.empty()) {
    EXPECT_LT(screen->bar.back().value, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Environments, GameDataLoadFailureTest,
                         testing::Values(FailureCase{.name = "NoLoaderScreen",
                                                     .failingModule = "PreLoadModule",
                                                     .reason = "loader screen",
                                                     .loaderScreen = false},
                                         FailureCase{.name = "NoServices",
                                                     .failingModule = "AssetBundleLoadModule",
                                                     .reason = "60400003",
                                                     .bootServices = false},
                                         FailureCase{.name = "NoContent",
                                                     .failingModule = "GlobalsScriptLoadModule",
                                                     .reason = "_Data_Globals",
                                                     .contentMissing = true},
                                         FailureCase{.name = "LevelSheetUnreadable",
                                                     .failingModule = "LevelDataScriptLoadModule",
                                                     .reason = "_Data_Levels is missing",
                                                     .levelSheet = "not a sheet"},
                                         FailureCase{.name = "LevelIdTwice",
                                                     .failingModule = "LevelDataScriptLoadModule",
                                                     .reason = "'Level_A' is in _Data_Levels twice",
                                                     .levelSheet = "Num Columns: 1\nLevel_ID\nROW:1\nd:Level_A\n"
                                                                   "ROW:2\nd:Level_A\n"},
                                         FailureCase{.name = "NoGameRoot",
                                                     .failingModule = "PlayerGameDataLoadModule",
                                                     .reason = "game root",
                                                     .gameRoot = false},
                                         FailureCase{.name = "NoConsentFlow",
                                                     .failingModule = "AskTrackingConsentModule",
                                                     .reason = "tracking-consent",
                                                     .consentFlow = false},
                                         FailureCase{.name = "ConsentRejected",
                                                     .failingModule = "AskTrackingConsentModule",
                                                     .reason = "consent flow failed",
                                                     .consentRejected = true}),
                         [](const testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

// A failure injected at any position of the game's list, in ProtectedRun, SendAnalytics or Finish
// by turns: the load stops there, no later module runs and the data is never reported loaded.
enum class InjectedAt { ProtectedRun, SendAnalytics, Finish };

class InjectedFailure final : public APromiseScriptLoadModule {
 public:
  InjectedFailure(const APromiseGameLoadModule& replaced, InjectedAt where)
      : APromiseScriptLoadModule(nullptr), m_state(replaced.GameLoaderState()), m_where(where) {}
  ashvale::GameLoaderState GameLoaderState() const override { return m_state; }
  void SendAnalytics() override {
    if (m_where == InjectedAt::SendAnalytics) throw std::runtime_error("injected in SendAnalytics");
  }

 protected:
  platform::Promise ProtectedRun() override {
    if (m_where == InjectedAt::ProtectedRun) throw std::runtime_error("injected in ProtectedRun");
    return platform::Promise::Resolved();
  }
  void ProtectedFinish() override {
    if (m_where == InjectedAt::Finish) throw std::runtime_error("injected in Finish");
  }

 private:
  ashvale::GameLoaderState m_state;
  InjectedAt m_where;
};

class GameDataLoadInjectionTest : public GameDataLoadTest, public testing::WithParamInterface<int> {};

TEST_P(GameDataLoadInjectionTest, AFailureAtAnyPositionStopsTheLoadThere) {
  const int position = GetParam();
  const auto where = static_cast<InjectedAt>(position % 3);
  ASSERT_TRUE(StartServicesNow());
  RecordingLoaderScreen screen;
  Logger& pendingLog = Logger::Factory::Create("ashvale.PendingLoadModules");
  pendingLog.SetLevel(LogLevel::Info);
  LogCapture log;

  const LoadGameDataParameters parameters = MakeParameters();
  auto loader =
      PromiseGameModuleLoader::Start(parameters, [&](PromiseGameModuleLoader& target, const LoadGameDataParameters& p) {
        PromiseGameModuleLoader staging;
        GameDataLoad::AddModules(staging, p);
        APromiseScriptLoadModule::Totals().count = 0;
        APromiseScriptLoadModule::Totals().weights = 0.0f;
        for (std::size_t i = 0; i < staging.ScriptModules().size(); ++i) {
          std::shared_ptr<APromiseGameLoadModule> module = staging.ScriptModules()[i];
          if (static_cast<int>(i) == position) module = std::make_shared<InjectedFailure>(*module, where);
          target.AddPreLoadModule(std::move(module));
        }
      });
  for (testing_support::Deadline deadline; loader->Tick(kDelta) && !deadline.Passed();) Frame();
  pendingLog.SetLevel(LogLevel::Warn);

  ASSERT_EQ(loader->State(), PromiseGameModuleLoader::RunState::Stopped);
  EXPECT_EQ(loader->FailedModule(), loader->ScriptModules()[static_cast<std::size_t>(position)].get());
  EXPECT_TRUE(log.Contains("Loading exited early due to failure in [InjectedFailure]"));
  EXPECT_TRUE(log.Contains("injected in"));
  EXPECT_TRUE(dataLoaded.empty());
  for (std::size_t i = static_cast<std::size_t>(position) + 1; i < kModules.size(); ++i) {
    SCOPED_TRACE(kModules[i].name);
    EXPECT_FALSE(loader->ScriptModules()[i]->Successful());
    EXPECT_FALSE(log.Contains(std::string(kModules[i].name) + ": "));
  }
  EXPECT_EQ(ResultLines(loader->FunnelText()).size(), 2u);  // the report's line and the stop's line
}

INSTANTIATE_TEST_SUITE_P(EveryPosition, GameDataLoadInjectionTest, testing::Range(0, 65));

}  // namespace
}  // namespace ashvale
