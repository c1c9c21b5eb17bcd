#pragma once

// The game root on the content's level table, with the world map's scene and hooks installed and,
// when asked, the SQLite save engine on a fresh data folder: the map opens through the game root's
// own scene change, and frames run at a fixed step.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "app/PromiseGameModuleLoader.h"
#include "core/ContextSlot.h"
#include "core/CurrencyID.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "support/OwnErrorBackend.h"
#include "support/TermsForTests.h"
#include "ui/AndroidBackPathItem.h"
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMapScene.h"
#include "features/worldmap/WorldMapServices.h"
#include "game/Game.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/StartupScenes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale::worldmap_test {

struct RoutineHost : platform::Component {};

class WorldMapFixture : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  static constexpr double kFrame = 1.0 / 60.0;

  WorldMapFixture() : engine(Options(dir)) {}
  ~WorldMapFixture() override { std::filesystem::remove_all(dir); }

  void SetUp() override {
    // Texts are read once the load's language set-up has marked the localisation runtime ready.
    platform::LocalizationRuntime::MarkInitialized();
    AshvaleAppConfig::InitApplicationSettings();
    // The game root adopts the save facade's process instance into its context: a fresh one.
    (void)ContextSlot<QVSaveLoad::State>::TakeProcess();
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    // The loader scene's language selection, which the start-up runs before the load.
    LanguageManager::SelectStartupLanguage(engine);
    LevelDataManager::Clear();
    ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
    Currencies::Current().CurrencyCaps.Set(CurrencyID::Energy, 10);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Energy, 10);
    // The shipped globals sheet's chalice period: the HUD's chalice countdown cashes in on it.
    Currencies::set_k_energyEveryNSeconds(300);
    // The map's services are the test's: the root adopts no process set (none is left to adopt).
    (void)ContextSlot<WorldMapServices>::TakeProcess();
    mapServices->showNotEnoughEnergyDialog = [this](std::int64_t needed) { notEnoughEnergy.push_back(needed); };
    StartupScenes::Register(engine, Game::Boot{});
    WorldMapScene::Install(engine);

    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    Game::Boot boot;
    boot.features = {[](GameContext& context) { WorldMapScene::Install(context); }};
    boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
      onServicesReady = std::move(onReady);
      return false;
    };
    boot.startDataLoad = [this](const LoadGameDataParameters& p) {
      onGameDataLoaded = p.OnGameDataLoaded;
      return PromiseGameModuleLoader::Start(p, [](PromiseGameModuleLoader&, const LoadGameDataParameters&) {});
    };
    gameObject = engine.CreateGameObject("Game");
    engine.DontDestroyOnLoad(gameObject);
    game = gameObject->AddComponent<Game>(boot);
    // The places the game moves between, built for this root.
    StartupScenes::RegisterPlaces(engine, game->Link());
    ASSERT_TRUE(onServicesReady());
    Frames(1);
    ASSERT_NE(onGameDataLoaded, nullptr);
    onGameDataLoaded(true);
    // The UI scene with its panel roots, which the dialogs come up under.
    UIPanelManager::LoadUIScene();
    Frames(1);
    // After the game root's own services.
    WalletServices wallet;
    wallet.sendEconSpendEvent = [this](const EconSpendEvent& event) { spends.push_back(event); };
    game->Context().Wallet().SetServices(wallet);
  }

  void TearDown() override {
    for (const std::string& error : log.Errors()) ADD_FAILURE() << "unexpected error line: " << error;
    engine.DestroyImmediate(gameObject);
    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    // The game root's wallet, handed back to the process when the root went, goes with the test.
    (void)ContextSlot<Currencies>::TakeProcess();
    // The back path the root handed back goes with the test.
    (void)ContextSlot<AndroidBackPath>::TakeProcess();
    WorldMapManager::LockedLevelID.reset();
    DEBUG::UnlockAllLevels = false;
    Currencies::set_k_energyEveryNSeconds(0);
    LevelDataManager::Clear();
    // The save facade's instance the root handed back goes with the test.
    (void)ContextSlot<QVSaveLoad::State>::TakeProcess();
    syncManager.reset();
    errorBackend.reset();
  }

  void Frames(int count) { engine.RunFrames(count, kFrame); }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  // Opens the world map through the game root and runs until the map has finished its set-up.
  WorldMapManager& OpenMap() {
    game->Request_LoadWorldMap(false);
    for (int i = 0; i < 20 && !WorldMapManager::ReadyForTouches(); ++i) Frames(1);
    WorldMapManager* manager = WorldMapManager::TryGetInstance();
    EXPECT_TRUE(manager && WorldMapManager::ReadyForTouches()) << "the world map did not open";
    return *manager;
  }

  // The scene's content replaced by the text.
  void UseScene(const std::string& json) {
    engine.resources().AddText(std::string(WorldMapSceneData::kResourceKey), json);
  }

  // The save engine on the data folder (a new player).
  void StartSaveEngine() {
    saveHost = engine.CreateGameObject("SaveHost")->AddComponent<RoutineHost>();
    engine.DontDestroyOnLoad(&saveHost->gameObject());
    IQVSyncManager* manager = QVSyncManager::CreateLegacyInstance((dir / "av_db.db").string(), "av_db", saveHost, true);
    bool loaded = false;
    manager->LoadGameState([&loaded](bool ok) { loaded = ok; });
    ASSERT_TRUE(loaded);
  }

  template <class T>
  void Await(const platform::Task<T>& task) {
    for (int frame = 0; frame < 100 && !task.IsCompleted(); ++frame) Frames(1);
    ASSERT_TRUE(task.IsCompleted());
  }

  static LevelData& Data(const std::string& id) {
    LevelData* data = LevelDataManager::Item(id);
    EXPECT_NE(data, nullptr) << id;
    return *data;
  }

  static platform::EngineOptions Options(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    return platform::EngineOptions{.dataDir = dataDir, .contentDir = {}};
  }

  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-worldmap");
  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  // What the map asks of the features around it, the test's.
  testing_support::OwnSlot<WorldMapServices> mapServices;
  platform::Engine engine;
  testing_support::LogCapture log;
  QVServices::ConfigurationFunction onServicesReady;
  std::function<void(bool)> onGameDataLoaded;
  platform::GameObject* gameObject = nullptr;
  Game* game = nullptr;
  RoutineHost* saveHost = nullptr;
  std::vector<EconSpendEvent> spends;
  std::vector<std::int64_t> notEnoughEnergy;
  // Takes away the backend the game root installs.
  std::optional<testing_support::OwnErrorBackend> errorBackend{std::in_place};
};

}  // namespace ashvale::worldmap_test
