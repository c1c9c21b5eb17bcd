// A level load through the game root's frames, from the loaded game data to play: the request saves
// and waits for the flush, the next frame swaps the scene, the scene-loaded hook sets the level
// scene, the finish handler builds the level from its content map and enters InLevel, and play
// starts. The level's state rules as a table. Over a save database: which failed loads keep the
// level's save and which give it up (after a backup), a save that does not read (never given up: it
// stops the game), and the levels whose save is never deleted.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "InputSessionTestSupport.h"
#include "app/IAssetBundleService.h"
#include "app/PromiseGameModuleLoader.h"
#include "app/ServiceLocator.h"
#include "assets/AssetMapObject.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardSite.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/PlacementServices.h"
#include "board/data/ItemSource.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/AbstractService.h"
#include "core/ErrorReporting.h"
#include "core/LoadedXmlData.h"
#include "economy/LootTable.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/GamePlayerDataHook.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelSceneTemplates.h"
#include "game/LootTablesScriptLoadModule.h"
#include "game/PopupFactory.h"
#include "game/SceneID.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/Monster.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/shop/PermaCostIncManager.h"
#include "game/shop/ShopSaveManager.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncAction.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "save/sync/SyncAction.h"
#include "support/OwnErrorBackend.h"
#include "support/TempDir.h"
#include "support/OwnSlot.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UISceneBuilder.h"

namespace ashvale::game_test {
namespace {

// Runs a real Game root frame by frame and checks the state it reaches, what it logs and what it
// stores. LevelLoadFlowTest boots the root with its start-up callbacks held back,
// LevelSaveFlowTest puts a SQLite-backed sync manager under the same boot through ConfigureBoot,
// and LevelBundleFlowTest adds a bundle service on top. A typical test asks the root for a place,
// steps frames up to a limit until the wanted state, then asserts. The level table, the game's
// flags and the services are process-wide, so set-up and tear-down must keep putting them back.
class LevelLoadFlowTest : public InputSessionFixture {
 protected:
  // Takes the root through its start-up by hand. The two boot hooks keep their callbacks, so the
  // fixture decides when the services are ready and when the data counts as loaded. On return the
  // root has been told that its data is there, and no level has been requested yet.
  void SetUp() override {
    InputSessionFixture::SetUp();
    // The table is shared by the whole process and tests change its records in place, for example
    // TimesExitedWithoutEnd or HomeStats, so it is emptied and read anew for each test.
    LevelDataManager::Clear();
    ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
    // Both flags are static and would still hold what the previous root left. The first load test
    // relies on didFirstSceneLoad being false before its request.
    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    Game::Boot boot;
    // Keeps the callback instead of running it. SetUp calls it further down, once the scenes that
    // the root will ask for are registered.
    boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
      onServicesReady = std::move(onReady);
      return false;
    };
    // The real loader is started with an empty set-up function, so the fixture adds no load
    // modules to it. The completion callback is kept as well, and SetUp itself calls it with true.
    boot.startDataLoad = [this](const LoadGameDataParameters& p) {
      onGameDataLoaded = p.OnGameDataLoaded;
      return PromiseGameModuleLoader::Start(p, [](PromiseGameModuleLoader&, const LoadGameDataParameters&) {});
    };
    // This has to come before AddComponent, which builds the root from the boot. The call is made
    // from SetUp and not from a constructor, so a derived fixture's override is the one that runs.
    ConfigureBoot(boot);
    // The loader scene's language selection, which the start-up runs before the game root loads.
    LanguageManager::SelectStartupLanguage(engine);
    gameObject = engine.CreateGameObject("Game");
    // The root has to live through the scene swaps under test. Without this it would go with the
    // scene it was created in, and the game pointer would be left dangling.
    engine.DontDestroyOnLoad(gameObject);
    game = gameObject->AddComponent<Game>(boot);
    // The level scene, built for this root.
    // The UI scene that the first scene change loads.
    UISceneBuilder::Register(engine);
    // The builder runs later, when the scene is loaded, so it carries its own copy of the root's
    // link. The link comes from the component, which is why the registration follows AddComponent.
    engine.RegisterScene("Scene_Level",
                         [root = game->Link()](platform::Engine& e) { LevelSceneTemplates::BuildLevelScene(e, root); });
    // The frame after this call lets the root get to its data load, and that is what fills
    // onGameDataLoaded. Calling the data callback before that frame would call an empty function,
    // which throws.
    ASSERT_TRUE(onServicesReady());
    Frames(1);
    ASSERT_NE(onGameDataLoaded, nullptr);
    onGameDataLoaded(true);
  }
  // The root goes first, while the level table and the input session are still there for it. The
  // flags are reset after it, so whatever the root does while it is destroyed cannot leave them
  // set for the next test.
  void TearDown() override {
    engine.DestroyImmediate(gameObject);
    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    LevelDataManager::Clear();
    InputSessionFixture::TearDown();
  }

  // Called with both of the fixture's own hooks already in place, so an override can add to the
  // boot or replace a hook. The base version leaves it as it is.
  virtual void ConfigureBoot(Game::Boot&) {}

  // One frame: the game state and the scene after it.
  std::string Frame() {
    // The frame runs first and the state is read afterwards, so an entry tells how the frame
    // ended: "LoadingLevel GAME_LOADER" is a frame after which the loader scene is still up.
    Frames(1);
    return ToString(Game::GameState()) + " " + ToString(game->CurrentScene());
  }

  // Both functions are empty until the root calls the matching boot hook.
  QVServices::ConfigurationFunction onServicesReady;
  std::function<void(bool)> onGameDataLoaded;
  platform::GameObject* gameObject = nullptr;
  // Borrowed: the component belongs to gameObject and goes with it in TearDown.
  Game* game = nullptr;
};

TEST_F(LevelLoadFlowTest, ALevelLoadGoesFromTheRequestThroughTheFlushAndTheSceneSwapToPlay) {
  EXPECT_FALSE(Game::didFirstSceneLoad);
  game->LoadLevel("Level_Start_1");
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingLevel);
  EXPECT_TRUE(Game::IsChangingScenes);
  std::vector<std::string> frames;
  // The limit of 16 frames turns a load that never finishes into a failure that prints the
  // recorded frames, where an open loop would hang.
  for (int i = 0; i < 16 && Game::GameState() != GameStateID::InLevel; ++i) frames.push_back(Frame());
  // 20 ms of flush wait, the swap on the next frame, the level built once the level scene is there.
  ASSERT_EQ(Game::GameState(), GameStateID::InLevel) << ::testing::PrintToString(frames);
  // Only the two ends are fixed; how many frames lie between them is left open. Reading front() is
  // valid because the state was LoadingLevel before the loop, so at least one frame was recorded.
  EXPECT_EQ(frames.front(), "LoadingLevel GAME_LOADER");
  EXPECT_EQ(frames.back(), "InLevel Scene_Level");
  EXPECT_TRUE(Game::didFirstSceneLoad) << "the last load module's wait ends";
  EXPECT_FALSE(Game::IsChangingScenes);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  EXPECT_EQ(game->CurrentLevel()->ID(), "Level_Start_1");
  EXPECT_EQ(game->CurrentLevel()->State(), LevelStateID::Playing);
  ASSERT_NE(game->CurrentLevel()->GetBoard(), nullptr);
  EXPECT_GT(game->CurrentLevel()->GetBoard()->LivingCells().Count(), 0);
  EXPECT_TRUE(log.Contains("Level Level_Start_1: built fresh from its map"));

  // A second swap while one runs is refused; a second flush while one waits is ignored.
  game->Request_LoadWorldMap();
  // No frame runs between the two requests, so the first is still waiting for its flush when this
  // one arrives. The state checked below is the one the first request set.
  game->Request_LoadWorldMap();
  EXPECT_TRUE(log.Contains("a scene change waits for its flush already"));
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap);
}

TEST_F(LevelLoadFlowTest, ALevelMissingFromTheTableEndsOnTheWorldMapWithTheBrokenStateMachineReported) {
  game->LoadLevel("Level_Nowhere");
  for (int i = 0; i < 16 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_TRUE(log.Contains("Level loading state machine is broken"));
  log.Clear();
}

// A row's start state is reached from Playing with a single SetState call, so from can only be a
// state that Playing may change to directly. The asked state is then the step under test, and
// expected is what State() must read after it.
struct StateCase {
  const char* name;
  LevelStateID from;
  LevelStateID asked;
  LevelStateID expected;
};

class LevelStateRuleTest : public LevelLoadFlowTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(LevelStateRuleTest, SetStateFollowsItsRules) {
  const StateCase& c = GetParam();
  game->LoadLevel("Level_Start_1");
  for (int i = 0; i < 16 && Game::GameState() != GameStateID::InLevel; ++i) Frames(1);
  Level* level = game->CurrentLevel();
  ASSERT_NE(level, nullptr);
  // A freshly loaded level is already Playing, so those rows need no step. For the others the
  // assertion below stops a row whose first step was refused, since it would go on to test the
  // wrong start state.
  if (c.from != LevelStateID::Playing) level->SetState(c.from);
  ASSERT_EQ(level->State(), c.from);
  level->SetState(c.asked);
  EXPECT_EQ(level->State(), c.expected);
  log.Clear();
  // Rows that ask for Complete from Defeat or Resetting expect their old state back and skip this
  // block. PlayingToComplete is the row that enters it.
  if (c.expected == LevelStateID::Complete && c.from == LevelStateID::Playing) {
    EXPECT_TRUE(level->LevelComplete);
    // Either half may be true alone: a completed level may go on simulating, but not once its
    // completed state is ReturnToWorldMap.
    EXPECT_FALSE(level->ShouldSimulateLevel() && level->CompletedState() == LevelCompleteStateID::ReturnToWorldMap);
  }
}

// The last argument turns each row's name into the end of the test's name, so names must be unique
// within the table and hold no spaces or punctuation. The second row runs as
// SetStateFollowsItsRules/DefeatNeverCompletes.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelStateRuleTest,
    ::testing::Values(
        StateCase{"PlayingToComplete", LevelStateID::Playing, LevelStateID::Complete, LevelStateID::Complete},
        StateCase{"DefeatNeverCompletes", LevelStateID::Defeat, LevelStateID::Complete, LevelStateID::Defeat},
        StateCase{"ResettingNeverCompletes", LevelStateID::Resetting, LevelStateID::Complete, LevelStateID::Resetting},
        StateCase{"PlayingToDefeat", LevelStateID::Playing, LevelStateID::Defeat, LevelStateID::Defeat},
        StateCase{"DefeatToResetting", LevelStateID::Defeat, LevelStateID::Resetting, LevelStateID::Resetting},
        StateCase{"CompleteToResetting", LevelStateID::Complete, LevelStateID::Resetting, LevelStateID::Resetting},
        StateCase{"SameStateNothing", LevelStateID::Playing, LevelStateID::Playing, LevelStateID::Playing}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty component that gives the sync manager an owner on an engine object. The game root
// cannot serve for this, since it is created after the manager.
struct SaveHost final : platform::Component {};

// The save database's manager, with flushes that fail on request.
class FlushControlManager final : public QVSyncManagerSQLite {
 public:
  FlushControlManager(std::string path, std::string name) : QVSyncManagerSQLite(std::move(path), std::move(name)) {}
  // Each try is counted before its outcome is decided, so flushes is the number of tries and not
  // of successes. With failingFlushes at 1, the first call returns a finished false and brings the
  // counter to 0, the second goes to the database, and flushes ends at 2.
  platform::Task<bool> Flush() override {
    ++flushes;
    if (failingFlushes > 0) {
      --failingFlushes;
      return platform::Task<bool>::FromResult(false);
    }
    return QVSyncManagerSQLite::Flush();
  }
  int failingFlushes = 0;  // the next flushes that fail
  int flushes = 0;
};

// A bundle service whose levels each have a bundle of their own that loads or fails on request.
class LevelBundleService final : public AbstractService, public IAssetBundleService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool IsReady() const override { return true; }
  // Nothing is ever reported as loaded and nothing is cached, so a level that loaded once is
  // requested again the next time. The tests that count entries in requested depend on this.
  bool IsAssetBundleLoaded(std::string_view) const override { return false; }
  std::shared_ptr<AssetBundle> TryGetLoadedAssetBundle(std::string_view) const override { return nullptr; }
  void CacheLoadedAssetBundle(const std::string&, std::shared_ptr<AssetBundle>) override {}
  // rfind with position 0 is a prefix test: "Level_Home" counts as bundled, "Scene_Level" does
  // not.
  bool IsAssetBundled(std::string_view asset) const override { return asset.rfind("Level_", 0) == 0; }
  // Derives the bundle's name from the asset's, so "Level_Home" gives "bundle_Level_Home", the
  // form that failing has to use. The result is null for an asset without the prefix and a new
  // object on each call, so compare bundles by name and not by pointer.
  std::shared_ptr<const AssetMapBundle> GetBundleInfoForAsset(std::string_view asset) const override {
    if (!IsAssetBundled(asset)) return nullptr;
    auto bundle = std::make_shared<AssetMapBundle>();
    bundle->name = "bundle_" + std::string(asset);
    return bundle;
  }
  void LoadAssetBundleAsync(const std::string& name, AssetBundleProgressEvent onProgress,
                            AssetBundlesLoadedEvent onLoaded, BundlePriority priority) override {
    // Goes through the list version, so that a single request is recorded and made to fail by the
    // same code.
    LoadAssetBundlesAsync({name}, std::move(onProgress), std::move(onLoaded), priority);
  }
  // Answers before it returns: first full progress, then the loaded callback. The list of names
  // must not be empty when a progress callback is given, because its first name goes into the
  // progress data.
  void LoadAssetBundlesAsync(const std::vector<std::string>& names, AssetBundleProgressEvent onProgress,
                             AssetBundlesLoadedEvent onLoaded, BundlePriority) override {
    // One failing name fails the whole request, but the loop still runs to the end so that every
    // name is recorded.
    bool fails = false;
    for (const std::string& name : names) {
      requested.push_back(name);
      fails = fails || failing.count(name) > 0;
    }
    if (onProgress) onProgress(AssetBundleProgressEventData{1.0f, 0, names.front(), 0});
    // The bundle list is empty even on success, so the optional error text alone carries the
    // outcome. The same text comes back in the root's report as level_load_error.
    if (onLoaded) onLoaded({}, fails ? std::optional<std::string>("the network is down") : std::nullopt);
  }
  void ReleaseAssetBundle(const std::string&, UnloadAssets) override {}
  void UnloadAssetBundle(const std::string&, UnloadAssets) override {}
  void UnloadAllAssetBundles(UnloadAssets) override {}
  std::shared_ptr<const BundleAsset> GetAsset(std::string_view, BundleAssetType) override { return nullptr; }
  BundleAssetMap GetAssets(const std::vector<std::string>&, BundleAssetType) override { return {}; }
  // The callbacks here and in the list version below are dropped without being called, so code
  // that waits for a single asset would not go on with this service in place.
  void GetAssetAsync(const std::string&, AssetBundleProgressEvent, AssetLoadedEvent, BundleAssetType) override {}
  void GetAssetsAsync(const std::vector<std::string>&, AssetBundleProgressEvent, AssetsLoadedEvent,
                      BundleAssetType) override {}
  AssetBundleDownloaderQueue* GetDownloaderQueue() override { return nullptr; }

  // Holds bundle names, not level ids. It is read at each request, so a test can change it between
  // two loads.
  std::set<std::string> failing;
  // Names in the order they were asked for, with repeats kept, over the whole test.
  std::vector<std::string> requested;
};

// The level flow over a save database of its own.
class LevelSaveFlowTest : public LevelLoadFlowTest {
 protected:
  // The database, its manager and the error backend are set up before the base SetUp, which builds
  // the root. The root's boot hooks hand out this manager, and anything reported during start-up
  // is already caught.
  void SetUp() override {
    std::filesystem::create_directories(dir);
    host = engine.CreateGameObject("SaveHost");
    // The manager goes on working across scene swaps, so the object that hosts it has to stay as
    // well.
    engine.DontDestroyOnLoad(host);
    auto owned = std::make_unique<FlushControlManager>((dir / "av_db.db").string(), "av_db");
    // The pointer is taken before the unique_ptr is moved away on the next line. It gives tests
    // access to the failure counter after ownership has passed on.
    flushControl = owned.get();
    manager = QVSyncManager::CreateLegacyInstance(std::move(owned), host->AddComponent<SaveHost>(), true);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->IsConnected());
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    // Flattens a report to one line, the message followed by its keys, so that a single text
    // search can check both: "Failed to load level level_fail=Level_Grasslands_1". A report
    // without keys passes null and stays the bare message.
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      std::string line = message;
      if (keys)
        for (const auto& [key, value] : *keys) line += " " + key + "=" + value;
      reports.push_back(line);
    };
    // Breadcrumbs go into the same list as crash reports, so Reported and Count find a line
    // without telling which of the two it was.
    backend.leaveBreadcrumb = [this](const std::string& message) { reports.push_back(message); };
    errorBackend.emplace(backend);
    LevelLoadFlowTest::SetUp();
  }
  // The game root opens the save over this test's manager, with its error event subscribed.
  void ConfigureBoot(Game::Boot& boot) override {
    // Names the same file that the manager was opened on. The hook below ignores its arguments and
    // returns that existing manager, so the root and the test look at one and the same state.
    boot.save.databaseInfo = [this] { return SqliteDatabaseInfo{(dir / "av_db.db").string(), "av_db"}; };
    boot.save.createSyncManager = [this](const SqliteDatabaseInfo&, platform::Component&, bool) { return manager; };
  }
  // The base destroys the root first, as it works with the manager. The manager goes next, because
  // it holds the database file, and only then is the directory removed.
  void TearDown() override {
    LevelLoadFlowTest::TearDown();
    syncManager.reset();
    std::error_code ignored;
    // The overload with an error code does not throw, so a file that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(dir, ignored);
  }

  // A level record under the level's id, made for the given map version.
  void PutSave(const std::string& levelId, std::int32_t mapVersion) {
    SaveData_Level save;
    save.m_fileId = levelId;
    save.m_mapVersion = mapVersion;
    save.m_currentPoints = 77;
    // One object on the board: a camp without objects counts as no progress.
    save.m_drawnObjectsData.emplace_back();
    save.m_drawnObjectsData.back().m_prefabName = "Dreamflower_1";
    // Replacing the file swaps the whole record, so nothing of an earlier save under the same id
    // is left in it.
    auto step = std::make_shared<SyncAction_ReplaceFile>(levelId, save.Export());
    // An ASSERT that fails in a helper ends only the helper. The calling test carries on, so later
    // failures in the same test may follow from this one.
    ASSERT_TRUE(manager->ApplyActionToGameState(std::make_shared<QVSyncAction>(SyncType::Asynchronous, step), nullptr));
    ASSERT_TRUE(Level::LevelSaveFileExists(levelId));
  }
  // A record that exists but is empty counts as absent, just like one that was never stored.
  bool Has(const std::string& fileId) const {
    const auto state = manager->GetGameState(fileId);
    return manager->GameStateHasData(fileId) && state && !state->IsEmpty();
  }
  bool Reported(const std::string& fragment) const {
    for (const std::string& line : reports)
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

  // Frames until the state is reached (at most the given number).
  void FramesUntil(GameStateID state, int most = 24) {
    // Gives up silently when the frames run out, so the caller has to assert the state. It also
    // runs no frame at all when the state already holds, and a test that waits to come back to the
    // state it is in must step once beforehand.
    for (int i = 0; i < most && Game::GameState() != state; ++i) Frames(1);
  }
  // Counts the lines that contain the fragment, so a fragment that occurs twice in one line still
  // counts once.
  int Count(const std::string& fragment) const {
    return static_cast<int>(std::count_if(reports.begin(), reports.end(), [&](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    }));
  }

  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  const std::filesystem::path dir = testing_support::UniqueTempPath("level-save-flow");
  platform::GameObject* host = nullptr;
  // Borrowed, like flushControl below; neither may be used after TearDown has reset syncManager.
  IQVSyncManager* manager = nullptr;
  FlushControlManager* flushControl = nullptr;
  std::vector<std::string> reports;
  // Declared after reports so that it is destroyed before it: the hooks it installs append to that
  // list.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

// The version difference alone decides whether the save stays. With a difference of 0 it is kept
// although the map does not parse, while +1 and -1 both give it up. A broken map is thus not held
// against a save that fits.
struct KeptSaveCase {
  const char* name;
  int mapVersionDelta;  // the save's map version against the level's
  bool mapBroken;       // the level's map text does not parse
  bool kept;            // the save is still there afterwards
};

class KeptSaveTest : public LevelSaveFlowTest, public ::testing::WithParamInterface<KeptSaveCase> {};

TEST_P(KeptSaveTest, AFailedLevelLoadGivesUpTheSaveOnlyWhenItDoesNotFitTheLevelAndOnlyAfterABackup) {
  const KeptSaveCase& c = GetParam();
  const std::string id = "Level_Grasslands_1";
  const LevelData* data = LevelDataManager::Item(id);
  ASSERT_NE(data, nullptr);
  // The level has to be an ordinary one. The saves of the camp, the event levels and the dragon
  // house are never deleted, so with one of those kept would hold for a different reason.
  ASSERT_FALSE(data->IsAHomeArea || data->IsEventLevel() || data->IsDragonHouseLevel());
  // For a level at map version 3, the row with -1 would store a save made for version 2.
  PutSave(id, data->MapVersion + c.mapVersionDelta);
  if (c.mapBroken) {
    XmlTextSources sources;
    // Only this level is claimed as bundled, so only its map gets the text below, which breaks off
    // inside a tag and cannot be parsed.
    sources.isAssetBundled = [id](std::string_view name) { return name == id; };
    sources.getBundledText = [](std::string_view) { return std::optional<std::string>("<map><layer"); };
    LoadedXmlData::InstallSources(sources);
  }
  game->LoadLevel(id);
  for (int i = 0; i < 20 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  Frames(2);
  ASSERT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_EQ(game->CurrentLevel(), nullptr);
  EXPECT_TRUE(Reported("Failed to load level level_fail=" + id));
  EXPECT_TRUE(GoalManager::Current().m_progressAllowedLock) << "the goals held still for the load count again";
  // This check and the next mirror each other: either the save is there and has no copy, or it is
  // gone and its copy is there. A save with neither would be lost progress.
  EXPECT_EQ(Has(id), c.kept);
  EXPECT_EQ(Has(Level::BackupID(id)), !c.kept) << "a save is given up only after its copy";
  log.Clear();
}

INSTANTIATE_TEST_SUITE_P(Table, KeptSaveTest,
                         ::testing::Values(KeptSaveCase{"AnotherMapVersion", 1, false, false},
                                           KeptSaveCase{"MapDoesNotParse", 0, true, true},
                                           KeptSaveCase{"MapDoesNotParseWithAnOlderSave", -1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnreadableSaveCase {
  const char* name;
  bool emptyText;        // the map version an empty text, else an object
  bool throughDeletion;  // the save given up (as a world-map entry gives up a save that does not fit)
};

class UnreadableSaveTest : public LevelSaveFlowTest, public ::testing::WithParamInterface<UnreadableSaveCase> {};

// A stored level save whose map version does not read is a damaged row, not an outdated one:
// entering the level or giving its save up stops the game on the error scene with the row and the
// key named, switches the save engine off and leaves the row as it was, with no backup made of it.
TEST_P(UnreadableSaveTest, ALevelSaveThatDoesNotReadStopsTheGameAndIsNeverGivenUp) {
  const UnreadableSaveCase& c = GetParam();
  const std::string id = "Level_Grasslands_1";
  const LevelData* data = LevelDataManager::Item(id);
  ASSERT_NE(data, nullptr);
  ASSERT_FALSE(data->IsAHomeArea || data->IsEventLevel() || data->IsDragonHouseLevel());
  PutSave(id, data->MapVersion);
  // Starts from a copy of a record that fits the level and spoils one value. The map version under
  // key 8, the key that the log lines below must name, is then the only reason for the load to
  // stop.
  QVSyncObject damaged = *manager->GetGameState(id);
  if (c.emptyText) {
    damaged.SetValue(8, QVSyncValue(std::string()));
  } else {
    damaged.SetValue(8, QVSyncObject());
  }
  auto step = std::make_shared<SyncAction_ReplaceFile>(id, damaged);
  ASSERT_TRUE(manager->ApplyActionToGameState(std::make_shared<QVSyncAction>(SyncType::Asynchronous, step), nullptr));
  // Taken after the damage, so the comparison at the end shows that the row was neither repaired
  // nor cleared.
  const std::string stored = manager->GetGameState(id)->WriteToJson();

  if (c.throughDeletion) {
    // The root is passed along because this way in has to end on its error scene, too. The test of
    // ordinary deletions further down leaves it out.
    Level::DeleteSaveFileAndBackup(data, game);
  } else {
    game->LoadLevel(id);
  }
  FramesUntil(GameStateID::Error);
  Frames(2);
  ASSERT_EQ(Game::GameState(), GameStateID::Error);
  EXPECT_EQ(game->CurrentScene(), SceneID::Scene__Error);
  EXPECT_EQ(game->CurrentLevel(), nullptr);
  // Exactly one entry: the damaged row is reported once, although more frames run after the error
  // state is reached.
  EXPECT_EQ(log.Count("[Save] The saved file " + id + " could not be read (key 8): "), 1)
      << ::testing::PrintToString(log.Errors());
  EXPECT_TRUE(log.Contains("Game: the saved file " + id + ", key 8: ")) << ::testing::PrintToString(log.Errors());
  EXPECT_FALSE(manager->IsEnabled()) << "nothing more is written";
  EXPECT_EQ(manager->GetGameState(id)->WriteToJson(), stored) << "the row is left as it was";
  EXPECT_FALSE(Has(Level::BackupID(id)));
  log.Clear();
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableSaveTest,
                         ::testing::Values(UnreadableSaveCase{"EnteredWithItsVersionAnObject", false, false},
                                           UnreadableSaveCase{"EnteredWithItsVersionAnEmptyText", true, false},
                                           UnreadableSaveCase{"GivenUpWithItsVersionAnObject", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSaveFlowTest, TheCampEventLevelsAndTheDragonHouseAreNeverDeletedAndAnOrdinaryLevelIsAfterItsBackup) {
  struct Case {
    const char* id;
    bool isProtected;
  };
  for (const Case& c :
       {Case{"Level_Home", true}, Case{"Level_Event_Harvest_1", true}, Case{"Level_Event_Puzzle_1", true},
        Case{"Level_MonsterHouse_1", true}, Case{"Level_Grasslands_2", false}}) {
    SCOPED_TRACE(c.id);
    const LevelData* data = LevelDataManager::Item(c.id);
    ASSERT_NE(data, nullptr);
    // Checks the content table before the deletion. If a level's kind changes there, the test
    // stops here with a clear cause and does not look like a fault in the deletion.
    ASSERT_EQ(data->IsAHomeArea || data->EventType == 1 || data->EventType == 2 || data->EventType == 3, c.isProtected);
    PutSave(c.id, data->MapVersion);
    reports.clear();
    Level::DeleteSaveFileAndBackup(data);
    Frames(2);
    // The three checks turn together. A protected level is reported, keeps its save and gets no
    // backup; Level_Grasslands_2 raises no report, loses its save and has a backup.
    EXPECT_EQ(Reported(std::string("Tried to delete a protected level level_protect=") + c.id), c.isProtected);
    EXPECT_EQ(Has(c.id), c.isProtected);
    EXPECT_EQ(Has(Level::BackupID(c.id)), !c.isProtected);
  }
  log.Clear();
}

// Leaving a level empties the object lists with the scene: entering it again from its save in the
// same run restores every object under its saved GUID (an entry left from the first visit made each
// restored object take a new GUID).
TEST_F(LevelSaveFlowTest, ALevelEnteredAgainFromItsSaveKeepsItsObjectsGuids) {
  // Collects only objects whose definition says that they are saved. Others do not come back from
  // a save, and counting them would make the two visits differ for no reason.
  const auto guidsOnTheBoard = [] {
    std::set<std::uint64_t> guids;
    for (const auto& handle : GameBoardContext::CurrentRegistries().GetAllDrawnObjects())
      if (const DrawnObject* object = handle.Get(); object && object->Definition() && object->Definition()->Saves)
        guids.insert(object->GUID());
    return guids;
  };
  // Turns level saving on for this test only. The destructor also runs when an ASSERT leaves the
  // test early. It sets the switch to disabled and does not restore an earlier value, so it counts
  // on saving having been disabled before.
  struct SavesOn {
    SavesOn() { QVSaveLoad::GameRecompiled_SAVE_DISABLED = false; }
    ~SavesOn() { QVSaveLoad::GameRecompiled_SAVE_DISABLED = true; }
  } saves;
  game->LoadLevel("Level_Start_1");
  FramesUntil(GameStateID::InLevel);
  Frames(2);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  const std::set<std::uint64_t> first = guidsOnTheBoard();
  // Two empty sets would compare equal at the end and prove nothing.
  ASSERT_FALSE(first.empty());

  // The save written on this way out is the one that the second visit is built from.
  game->Request_LoadWorldMap(true);
  FramesUntil(GameStateID::WorldMap);
  ASSERT_EQ(Game::GameState(), GameStateID::WorldMap);
  ASSERT_TRUE(Has("Level_Start_1")) << "saved on leaving";
  EXPECT_EQ(GameBoardContext::CurrentRegistries().guidMap.Count(), 0) << "the lists went with the level's scene";

  // Cleared so that the log checks below see the second visit only.
  log.Clear();
  game->LoadLevel("Level_Start_1");
  FramesUntil(GameStateID::InLevel);
  Frames(2);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  EXPECT_TRUE(log.Contains("Level Level_Start_1: built from its save"));
  EXPECT_FALSE(log.Contains("Trying to add dupe GUID"));
  EXPECT_EQ(guidsOnTheBoard(), first);
  log.Clear();
}

TEST_F(LevelSaveFlowTest, ALevelBuiltFromItsSaveDropsTheLoadedRecordAndSumsItsPlayTimeInDoublePrecision) {
  const std::string id = "Level_Grasslands_1";
  const LevelData* data = LevelDataManager::Item(id);
  ASSERT_NE(data, nullptr);
  SaveData_Level save;
  save.m_fileId = id;
  save.m_mapVersion = data->MapVersion;
  save.m_exists_drawnObjectsData = true;
  save.m_drawnObjectsData.emplace_back();
  save.m_drawnObjectsData.back().m_prefabName = "Dreamflower_1";
  // Long play: a float sum at a million seconds cannot take a frame of 1/60 s at all.
  SaveData_Timer played;
  // At this size neighbouring float values lie 0.0625 apart. A frame adds about 0.0167, which is
  // less than half of that step, so a float sum would round back to the same number each time.
  played.m_timeLeft = 1'000'000.0f;
  save.m_playTimeData = played;
  auto step = std::make_shared<SyncAction_ReplaceFile>(id, save.Export());
  ASSERT_TRUE(manager->ApplyActionToGameState(std::make_shared<QVSyncAction>(SyncType::Asynchronous, step), nullptr));

  game->LoadLevel(id);
  FramesUntil(GameStateID::InLevel);
  Frames(2);
  Level* level = game->CurrentLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(log.Contains("Level " + id + ": built from its save"));
  EXPECT_EQ(SaveData_Level::CurrentLoadedData, nullptr) << "dropped once the level is built";
  const double start = level->PlayerTime();
  EXPECT_GE(start, 1'000'000.0);
  Frames(120);
  // 120 frames of 1/60 s make 2 seconds. A sum kept in float would show a difference of 0 here.
  EXPECT_NEAR(level->PlayerTime() - start, 120 * kFrame, 0.05);
  const SaveData_Level written = level->GetSaveDataObject();
  ASSERT_TRUE(written.m_playTimeData);
  // The stored time is a float again, so it can be off by up to half a step of 0.0625. The
  // tolerance of 0.2 covers that.
  EXPECT_NEAR(written.m_playTimeData->m_timeLeft, 1'000'002.0f, 0.2f);
  log.Clear();
}

// A flush is tried twice at most, so the tries are one more than the failures, up to 2: no failure
// gives 1 try, one gives 2, and two failures also give 2.
struct FlushCase {
  const char* name;
  int failing;  // flushes that fail
  int flushes;  // flushes tried
};

class FailedFlushTest : public LevelSaveFlowTest, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(FailedFlushTest, AFailedFlushIsRecordedAndTriedOnceMoreAndTheSceneChangeGoesOn) {
  const FlushCase& c = GetParam();
  // Set after the start-up, so only the flushes of the scene change fail. The counter of tries is
  // not reset, so the numbers expected below also mean that the start-up did not flush.
  flushControl->failingFlushes = c.failing;
  game->Request_LoadWorldMap(false);
  FramesUntil(GameStateID::WorldMap);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_EQ(flushControl->flushes, c.flushes);
  EXPECT_EQ(game->FailedFlushes(), c.failing) << "a failed flush is never taken as saved";
  EXPECT_EQ(Count("The save flush before the scene change failed"), c.failing);
  log.Clear();
}

INSTANTIATE_TEST_SUITE_P(Table, FailedFlushTest,
                         ::testing::Values(FlushCase{"Flushed", 0, 1}, FlushCase{"SecondTryFlushes", 1, 2},
                                           FlushCase{"BothTriesFail", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level flow with the level bundles coming from a bundle service, and the dialogs' template.
class LevelBundleFlowTest : public LevelSaveFlowTest {
 protected:
  // The service is loaded after the base has built the root, so the start-up runs without it and
  // only the level loads of the tests reach it.
  void SetUp() override {
    LevelSaveFlowTest::SetUp();
    PlainDialogTemplates::Register(engine);
    bundles = std::make_shared<LevelBundleService>();
    ServiceBatch batch;
    batch.Add<IAssetBundleService>(bundles);
    ServiceLocator::Instance().LoadServices(batch);
  }
  // The services go before the root does, the reverse of the order in SetUp.
  void TearDown() override {
    ServiceLocator::Instance().Destroy();
    LevelSaveFlowTest::TearDown();
  }
  // Counts every queued popup whatever its kind, so the tests can read it as the number of network
  // notices only while nothing else queues a dialog.
  std::size_t NetworkNotices() const {
    // The queue holds the definition of the dialog on screen too.
    return PopupManager::QueuedCount();
  }

  // Shared with the service locator, so a test can change what fails after the service is in use.
  std::shared_ptr<LevelBundleService> bundles;
};

TEST_F(LevelBundleFlowTest, ALevelWhoseBundlesFailReturnsToTheCampWithTheNetworkNoticeAndTheCampOpensWithoutItsOwn) {
  // The camp's bundle fails too: it opens anyway, its missing content stays as placeholders.
  bundles->failing = {"bundle_Level_Home", "bundle_Level_Grasslands_1"};
  game->LoadLevel("Level_Home");
  FramesUntil(GameStateID::InLevel);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  ASSERT_EQ(game->CurrentLevel()->ID(), "Level_Home");
  EXPECT_TRUE(Reported("Failed to load all required bundles for level. placeholders will remain"));
  EXPECT_EQ(NetworkNotices(), 0u);

  game->LoadLevel("Level_Grasslands_1");
  // FramesUntil would return at once if the state still read InLevel for the camp, so one frame is
  // run first to let the new load begin.
  Frames(1);
  FramesUntil(GameStateID::InLevel);
  EXPECT_TRUE(
      Reported("Failed to load all required bundles for level. return to world map level_load_error=the "
               "network is down level_load_failed=Level_Grasslands_1"));
  ASSERT_EQ(Game::GameState(), GameStateID::InLevel);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  EXPECT_EQ(game->CurrentLevel()->ID(), "Level_Home") << "back to the camp";
  EXPECT_EQ(NetworkNotices(), 1u);
  EXPECT_EQ(std::count(bundles->requested.begin(), bundles->requested.end(), "bundle_Level_Grasslands_1"), 1)
      << "a failed prerequisite (the bundle named like the level) starts no required-bundle load";
  log.Clear();
}

TEST_F(LevelBundleFlowTest, ALevelWhoseBundlesFailFromTheWorldMapReturnsThereAndOneThatLoadsOpens) {
  game->Request_LoadWorldMap(false);
  FramesUntil(GameStateID::WorldMap);
  bundles->failing = {"bundle_Level_Grasslands_1"};
  game->LoadLevel("Level_Grasslands_1");
  Frames(1);
  // The test starts on the world map and expects to end there, so the state has to be reached
  // again after the frame above and not merely still hold.
  FramesUntil(GameStateID::WorldMap);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_EQ(game->CurrentLevel(), nullptr);
  EXPECT_EQ(NetworkNotices(), 1u);

  bundles->failing.clear();
  game->LoadLevel("Level_Grasslands_1");
  FramesUntil(GameStateID::InLevel);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  EXPECT_EQ(game->CurrentLevel()->ID(), "Level_Grasslands_1");
  EXPECT_EQ(NetworkNotices(), 0u) << "the world map's dialogs went with it";
  EXPECT_TRUE(Reported("Loaded all required asset bundles for level=Level_Grasslands_1"));
  // The list is not cleared between the two loads: 1 request from the load that failed and 2 from
  // the one that opened make 3.
  EXPECT_EQ(std::count(bundles->requested.begin(), bundles->requested.end(), "bundle_Level_Grasslands_1"), 3)
      << "the failed prerequisite, then the prerequisite and the required bundles";
  log.Clear();
}

TEST_F(LevelSaveFlowTest, TheCampIsEnteredThroughTheHomeRequestAndTheTowerThroughItsOwn) {
  game->Request_LoadHome();
  FramesUntil(GameStateID::InLevel);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  EXPECT_EQ(game->CurrentLevel()->ID(), "Level_Home");
  EXPECT_EQ(UIPanelManager::ActiveState(), UIPanelManager::State::InHomeCampLevel);
  EXPECT_TRUE(Game::InHomeCampArea());

  // The camp is a level, while the tower is a scene without one. The change therefore has to drop
  // the current level, which is checked once the tower is reached.
  game->Request_LoadTreasureTowerScene();
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingTreasureTowerScene);
  FramesUntil(GameStateID::InTreasureTowerScene);
  EXPECT_EQ(Game::GameState(), GameStateID::InTreasureTowerScene);
  EXPECT_EQ(game->CurrentScene(), SceneID::Scene_TreasureTower);
  EXPECT_EQ(game->CurrentLevel(), nullptr);
  EXPECT_EQ(UIPanelManager::ActiveState(), UIPanelManager::State::InTreasureTower);
  EXPECT_TRUE(log.Contains("*Treasure Tower Load Complete.*"));

  // The missions map waits for the missions' bundles, which this build does not have.
  game->Request_LoadDragonMissionsWorldMap();
  EXPECT_EQ(Game::GameState(), GameStateID::InTreasureTowerScene);
  log.Clear();
}

// This fixture gives the root no sync manager, so no save is connected. With the manager of
// LevelSaveFlowTest the same request opens Level_Home.
TEST_F(LevelLoadFlowTest, TheHomeRequestWithoutAConnectedSaveGoesToTheWorldMap) {
  game->Request_LoadHome();
  for (int i = 0; i < 16 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_EQ(game->CurrentLevel(), nullptr);
  log.Clear();
}

TEST_F(LevelLoadFlowTest, TheUiTransitionSetsThePlacesStateOnItsThirdFrameAndEndsOnItsFifth) {
  game->Request_LoadWorldMap(false);
  std::vector<std::string> frames;
  for (int i = 0; i < 16 && Game::GameState() != GameStateID::WorldMap; ++i)
    frames.push_back(Frame() + " " + ToString(UIPanelManager::ActiveState()));
  ASSERT_EQ(Game::GameState(), GameStateID::WorldMap);
  // After the swap: the shell waits two frames, sets the map's state, and ends two frames later.
  ASSERT_GE(frames.size(), 5u);
  // Only the last five frames are compared, because the wait for the flush before the swap may
  // take a varying number of them. The size check above keeps end() - 5 inside the list.
  const std::vector<std::string> tail(frames.end() - 5, frames.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "LoadingWorldMap Scene_WorldMap LoadingScene", "LoadingWorldMap Scene_WorldMap LoadingScene",
                      "LoadingWorldMap Scene_WorldMap InWorldMap", "LoadingWorldMap Scene_WorldMap InWorldMap",
                      "WorldMap Scene_WorldMap InWorldMap"}))
      << ::testing::PrintToString(frames);
  EXPECT_FALSE(UIPanelManager::IsTransitionRunning());
  log.Clear();
}

// In the rows below home is set for the camp alone and away for every other level. An event level,
// the dragon house and a challenge level therefore set away as well as the flag of their own kind.
struct PlaceCase {
  const char* level;  // none: no level
  bool home, away, homeCamp, event, resource, puzzle, dragonHouse, challenge;
  // What ScrollLockActive must answer after the player's choice was switched off. It is true for
  // the score puzzle only, which keeps the lock on regardless.
  bool scrollLockWhenSavedOff;
};

class LocationQueryTest : public LevelLoadFlowTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(LocationQueryTest, TheLocationQueriesAnswerFromTheCurrentLevelsData) {
  const PlaceCase& c = GetParam();
  if (c.level) {
    // Builds the level directly, without a request, a scene swap or frames. The queries depend on
    // the current level's data alone, so this is enough for them to answer.
    const Level::LoadResult built = Level::Load(game, c.level);
    ASSERT_NE(built.level, nullptr) << built.message;
    // An easily recognised score. CampScore must return it in the camp's row and 0 in the others,
    // where the camp has no saved statistics to read from.
    built.level->Points = 123;
  }
  EXPECT_EQ(Game::InAHomeArea(), c.home);
  EXPECT_EQ(Game::IsInCamp(), c.home);
  EXPECT_EQ(Game::InAwayLevel(), c.away);
  EXPECT_EQ(Game::InLevelOrHome(), c.home || c.away);
  EXPECT_EQ(Game::InHomeCampArea(), c.homeCamp);
  EXPECT_EQ(Game::InAnEventArea(), c.event);
  EXPECT_EQ(Game::IsEventLevel(), c.event);
  EXPECT_EQ(Game::InAnEventArea_Type1_ResourceCollection(), c.resource);
  EXPECT_EQ(Game::InAnEventArea_Type2_ScorePuzzle(), c.puzzle);
  EXPECT_EQ(Game::InADragonHouseArea(), c.dragonHouse);
  EXPECT_EQ(Game::InAChallengeArea(), c.challenge);
  EXPECT_EQ(Game::IsChallengeLevel(), c.challenge);
  EXPECT_EQ(Game::ShouldSaveInLevel(), c.away);
  EXPECT_FALSE(Game::InWorld());
  EXPECT_EQ(Game::CampScore(), c.home ? 123 : 0);
  // The lock is on to begin with. The call below switches off the player's choice, after which six
  // rows read false and Level_Event_Puzzle_1 still reads true.
  EXPECT_TRUE(game->ScrollLockActive());
  game->SetScrollLockActive(false);
  EXPECT_EQ(game->ScrollLockActive(), c.scrollLockWhenSavedOff);
  log.Clear();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LocationQueryTest,
    ::testing::Values(PlaceCase{nullptr, false, false, false, false, false, false, false, false, false},
                      PlaceCase{"Level_Home", true, false, true, false, false, false, false, false, false},
                      PlaceCase{"Level_Start_1", false, true, false, false, false, false, false, false, false},
                      PlaceCase{"Level_Event_Harvest_1", false, true, false, true, true, false, false, false, false},
                      PlaceCase{"Level_Event_Puzzle_1", false, true, false, true, false, true, false, false, true},
                      PlaceCase{"Level_MonsterHouse_1", false, true, false, false, false, false, true, false, false},
                      PlaceCase{"Level_Challenge_1", false, true, false, false, false, false, false, true, false}),
    [](const auto& info) {
      // The row without a level has a null pointer, which must not be turned into a string, so it
      // gets a name of its own. The next line removes the underscores: "Level_Start_1" becomes
      // "LevelStart1".
      std::string name = info.param.level ? info.param.level : "NoLevel";
      name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
      return name;
    });

TEST_F(LevelLoadFlowTest, AwayFromTheCampTheCampScoreIsTheRunningScoreOfItsSavedStatistics) {
  LevelData* camp = LevelDataManager::Item("Level_Home");
  ASSERT_NE(camp, nullptr);
  EXPECT_EQ(Game::CampScore(), 0);  // on the world map with no saved statistics
  camp->HomeStats.emplace();
  // Outside the camp the score is read from these statistics; inside it is the running level's own
  // points, as the table of places shows with 123.
  camp->HomeStats->m_runningScore = 4321;
  EXPECT_EQ(Game::CampScore(), 4321);
  const Level::LoadResult built = Level::Load(game, "Level_Start_1");
  ASSERT_NE(built.level, nullptr) << built.message;
  EXPECT_EQ(Game::CampScore(), 4321);  // in an away level too
  camp->HomeStats.reset();
}

TEST_F(LevelLoadFlowTest, ThePlayersDisplayAndMergeChoicesGoWithThePlayerDataAndComeBack) {
  // Each value is set to the opposite of its default, or away from it, so one that is not written
  // to the record shows up in the checks below.
  game->ScrollLock_SavedState = false;
  game->ShowingObjectInfoBar = false;
  game->NotificationPermissionPromptShown_2 = true;
  Game::CampMergeRequiresOverlapToInitiate = true;
  Game::CampAllowChainReactions = false;
  Monster::s_earnedAdditionalConcurrentHarvesters = 2;
  SaveData_PlayerData record = SaveData_PlayerData::GetSaveDataObject(game, nullptr);
  EXPECT_FALSE(record.m_scrollLockActive);
  EXPECT_FALSE(record.m_showingInfoBar);
  // The two prompt flags must differ in the record, so writing one in place of the other would be
  // noticed.
  EXPECT_FALSE(record.m_notificationsPermission_asked_1);
  EXPECT_TRUE(record.m_notificationsPermission_asked_2);
  EXPECT_TRUE(record.m_campMergeRequiresOverlap);
  EXPECT_FALSE(record.m_campAllowChainReactions);
  EXPECT_EQ(record.m_earnedAdditionalConcurrentHarvesters, 2);

  // Back into a game with the defaults.
  Monster::s_earnedAdditionalConcurrentHarvesters = 0;
  // Without going back to the defaults first, the checks after OnLoad would pass on the values set
  // at the top even if the record were never applied.
  game->ScrollLock_SavedState = game->ShowingObjectInfoBar = true;
  game->NotificationPermissionPromptShown_2 = false;
  Game::CampMergeRequiresOverlapToInitiate = false;
  Game::CampAllowChainReactions = true;
  GamePlayerDataHook(game->Link()).OnLoad(record);  // the game's part of applying a loaded record
  EXPECT_FALSE(game->ScrollLock_SavedState);
  EXPECT_FALSE(game->ScrollLockActive());
  EXPECT_FALSE(game->ShowingObjectInfoBar);
  EXPECT_TRUE(game->NotificationPermissionPromptShown_2);
  EXPECT_TRUE(Game::CampMergeRequiresOverlapToInitiate);
  EXPECT_FALSE(Game::CampAllowChainReactions);
  EXPECT_EQ(Monster::s_earnedAdditionalConcurrentHarvesters, 2);
  // These three are static and outlive the root, so they are put back by hand. The choices set
  // through the game pointer go with the root itself.
  Game::CampMergeRequiresOverlapToInitiate = false;
  Game::CampAllowChainReactions = true;
  Monster::s_earnedAdditionalConcurrentHarvesters = 0;
}

// Rewards waiting for the camp (a progress reward won elsewhere) come out as one orb of level
// rewards when the camp opens. The file stays until a save of the camp keeps the orb: the timed
// save clears it in the same write, so a restart neither drops the rewards twice nor loses them.
TEST_F(LevelSaveFlowTest, TheCampDropsItsBringHomeRewardsAsOneOrbAndItsTimedSaveClearsThem) {
  SaveData_BringHome waiting;
  waiting.m_drawnObjectsData.emplace();
  for (const char* prefab : {"Dreamflower_2", "Dreamflower_3"}) {
    waiting.m_drawnObjectsData->emplace_back();
    waiting.m_drawnObjectsData->back().m_prefabName = prefab;
  }
  auto step = std::make_shared<SyncAction_ReplaceFile>("_BringHome", waiting.Export());
  ASSERT_TRUE(manager->ApplyActionToGameState(std::make_shared<QVSyncAction>(SyncType::Asynchronous, step), nullptr));
  ASSERT_TRUE(Has("_BringHome"));
  Component_NGUI_LevelLootWorldButton::SetCurrentLevelRewardCount(2);

  game->LoadLevel("Level_Home");
  FramesUntil(GameStateID::InLevel);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  // Gives the opened camp a few frames to put the orb on the board before it is looked for.
  Frames(3);
  std::vector<DrawnObject*> orbs;
  for (const auto& handle : GameBoardContext::CurrentRegistries().GetAllDrawnObjects())
    if (DrawnObject* object = handle.Get();
        object && object->HasCustomLoot() && object->CustomLootBundle().IsLevelReward)
      orbs.push_back(object);
  ASSERT_EQ(orbs.size(), 1u) << "one orb for both rewards";
  EXPECT_EQ(orbs[0]->CustomLootBundle().Count(), 2);
  EXPECT_TRUE(log.Contains("Level Level_Home: dropping 2 bring-home rewards"));
  EXPECT_TRUE(Has("_BringHome")) << "not cleared by the drop itself";
  EXPECT_EQ(Component_NGUI_LevelLootWorldButton::CurrentLevelRewardCount(), 0) << "the map's loot button counts none";
  // The rest of the run counts on a count of its own.
  testing_support::OwnSlot<LevelLootCount> laterCount;

  // Calls the timed save directly instead of waiting for its interval to pass.
  game->CurrentLevel()->AutoSaveLevel();
  // The write may take some frames to land, so this waits for the file to go, ten frames at most.
  for (int i = 0; i < 10 && Has("_BringHome"); ++i) Frames(1);
  EXPECT_FALSE(Has("_BringHome")) << "the timed save that keeps the orb clears the rewards";
  const auto camp = manager->GetGameState("Level_Home");
  ASSERT_TRUE(camp);
  // Reads the camp's stored record and not the board. The rewards are gone from their own file by
  // now, so the orb has to be in this record or it would be lost on a restart.
  const SaveData_Level saved{*camp};
  int keptOrbs = 0;
  for (const SaveData_DrawnObject& object : saved.m_drawnObjectsData)
    if (object.m_customLootData && object.m_customLootData->m_instanceLoot &&
        object.m_customLootData->m_instanceLoot->size() == 2)
      ++keptOrbs;
  EXPECT_EQ(keptOrbs, 1) << "the orb and its two rewards are in the camp's save";
  log.Clear();
}

// Rewards given away from the camp go into the camp's bring-home rewards as orbs and are saved at
// once; the camp drops them when it opens. Orbs made and carried off within one frame (before their
// first frame gives them a GUID) are each kept under a GUID of their own.
TEST_F(LevelSaveFlowTest, ARewardGivenAwayFromTheCampIsSavedForTheCampAndDroppedThere) {
  game->LoadLevel("Level_Start_1");
  FramesUntil(GameStateID::InLevel);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  Frames(2);
  EXPECT_FALSE(GameBoardContext::CurrentBoardContext().Placement().InHomeCamp());
  // The same reward twice, so that the two entries can be told apart only by their GUIDs.
  for (const char* reward : {"Dreamflower_3", "Dreamflower_3"}) {
    LootOrb* orb =
        LootOrb::Create(GameBoardContext::CurrentSite(), reward, ItemSource::Untracked, LootOrb::LootOrbSource::Player);
    ASSERT_NE(orb, nullptr);
    ASSERT_TRUE(GameBoardContext::CurrentBoardContext().Placement().AddItemToSavedBringHomeRewards("Level_Home",
                                                                                                   *orb->Object()));
    // The orb leaves the board as soon as its copy is stored, so it does not exist in both places.
    // No frame runs between creating and destroying it, which is the case this test is about.
    orb->Object()->DestroyDrawnObject_Immediate(DeathReasonID::None);
  }
  for (int i = 0; i < 10 && !Has("_BringHome"); ++i) Frames(1);
  ASSERT_TRUE(Has("_BringHome")) << "saved at once";
  const SaveData_BringHome saved(*manager->GetGameState("_BringHome"));
  ASSERT_EQ(saved.m_drawnObjectsData->size(), 2u);
  const std::uint64_t first = (*saved.m_drawnObjectsData)[0].m_guid;
  const std::uint64_t second = (*saved.m_drawnObjectsData)[1].m_guid;
  EXPECT_NE(first, DrawnObject::k_NO_GUID);
  EXPECT_NE(second, DrawnObject::k_NO_GUID);
  EXPECT_NE(first, second);
  EXPECT_FALSE(log.Contains("is carried twice"));

  game->LoadLevel("Level_Home");
  // Waits for the level's id as well as the state, since InLevel on its own could still be the
  // level being left.
  for (int i = 0; i < 40 && !(game->CurrentLevel() && game->CurrentLevel()->ID() == "Level_Home" &&
                              Game::GameState() == GameStateID::InLevel);
       ++i)
    Frames(1);
  ASSERT_TRUE(game->CurrentLevel() && game->CurrentLevel()->ID() == "Level_Home");
  EXPECT_TRUE(GameBoardContext::CurrentBoardContext().Placement().InHomeCamp());
  EXPECT_TRUE(log.Contains("Level Level_Home: dropping 2 bring-home rewards"));
  log.Clear();
}

// A house item given away from the house (as the treasure tower gives them) waits in the house's
// own bring-home rewards, saved at once, and the house drops it when it opens.
TEST_F(LevelSaveFlowTest, AHouseItemGivenElsewhereWaitsInTheHousesBringHomeRewardsAndDropsThere) {
  // Makes Level_MonsterHouse_1 the configured house, the same id from which the file name below is
  // derived.
  DragonHouseManager::SetConfig(DragonHouseConfig::Import(R"({"DragonHouseId": "Level_MonsterHouse_1"})"));
  game->LoadLevel("Level_Home");
  FramesUntil(GameStateID::InLevel);
  Frames(2);
  SaveData_DrawnObject cushion;
  cushion.m_prefabName = "Cushion_1";
  cushion.m_guid = 4242;
  EXPECT_EQ(DragonHouseManager::TryAddItemToBringHomeRewards(&cushion), DropLootResult::Success);
  // The house keeps its rewards in a file named after its id, separate from the camp's
  // "_BringHome".
  const std::string file = QVSaveLoad::GetBringItemsFilename("Level_MonsterHouse_1");
  for (int i = 0; i < 10 && !Has(file); ++i) Frames(1);
  ASSERT_TRUE(Has(file)) << "saved at once";
  EXPECT_FALSE(Has("_BringHome")) << "not the camp's";
  EXPECT_EQ(SaveData_BringHome(*manager->GetGameState(file)).m_drawnObjectsData->size(), 1u);

  game->LoadLevel("Level_MonsterHouse_1");
  for (int i = 0; i < 40 && !(game->CurrentLevel() && game->CurrentLevel()->ID() == "Level_MonsterHouse_1" &&
                              Game::GameState() == GameStateID::InLevel);
       ++i)
    Frames(1);
  ASSERT_TRUE(game->CurrentLevel() && game->CurrentLevel()->ID() == "Level_MonsterHouse_1");
  EXPECT_TRUE(log.Contains("Level Level_MonsterHouse_1: dropping 1 bring-home rewards"));
  // The configuration is process-wide, so it is taken out again for the tests that follow.
  DragonHouseManager::SetConfig(nullptr);
  log.Clear();
}

TEST_F(LevelSaveFlowTest, ASyncErrorEndsInTheErrorSceneWithTheFatalPopupForGood) {
  game->LoadLevel("Level_Start_1");
  FramesUntil(GameStateID::InLevel);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  // Created inactive and handed to the root, so finding it active later means that the root
  // switched it on.
  platform::GameObject* popup = engine.CreateGameObject("FatalFailurePopup");
  popup->SetActive(false);
  game->fatalFailurePopup = popup;

  // The event is raised directly, as the manager would on a full disk. The checks below run
  // without a frame in between, so the root has to handle the error within this call.
  manager->OnSyncErrorEvent().Invoke("SQLITE_FULL", "the disk is full");
  EXPECT_EQ(Game::GameState(), GameStateID::Error);
  EXPECT_EQ(game->CurrentScene(), SceneID::Scene__Error);
  EXPECT_EQ(game->CurrentLevel(), nullptr);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_FALSE(game->enabled()) << "the root's frames stop";
  EXPECT_TRUE(log.Contains("Terminate the app! Go to SceneID.Scene__Error and never return."));
  // A second error changes nothing; the game never leaves the error state.
  manager->OnSyncErrorEvent().Invoke("SQLITE_FULL", "the disk is full");
  Frames(3);
  EXPECT_EQ(Game::GameState(), GameStateID::Error);
  log.Clear();
}

TEST_F(LevelSaveFlowTest, AReloadFromTheSaveReadsTheManagersAgainAndLeavesForTheWorldMapWithoutSavingTheLevel) {
  game->LoadLevel("Level_Start_1");
  FramesUntil(GameStateID::InLevel);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  // The level must have no save at this point. Otherwise the check after the reload could not tell
  // whether leaving the level had written one.
  ASSERT_FALSE(Has("Level_Start_1"));
  // A change that exists only in memory. It reads 0 again after the reload if the table was really
  // read anew.
  LevelDataManager::Item("Level_Start_1")->TimesExitedWithoutEnd = 41;
  // Purchases of this run that the save does not hold: a save replaced whole takes them back.
  ShopSaveManager::Current().DidPurchasePremiumLand = true;
  ShopSaveManager::PurchasedTimedBundleChest("timedbundlechest_run");
  PermaCostIncManager::ItemPurchasedWithIncrementTag("eggs", 5);

  game->ReloadFromSave();
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap);
  FramesUntil(GameStateID::WorldMap);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_TRUE(Reported("Reload game with new cloud save - Start"));
  EXPECT_TRUE(Reported("Reload game with new cloud save - End"));
  EXPECT_FALSE(Has("Level_Start_1")) << "the level left behind is not saved over the reloaded save";
  ASSERT_NE(LevelDataManager::Item("Level_Start_1"), nullptr);
  EXPECT_EQ(LevelDataManager::Item("Level_Start_1")->TimesExitedWithoutEnd, 0) << "the level table is read again";
  EXPECT_FALSE(ShopSaveManager::Current().DidPurchasePremiumLand) << "the shop records are the save's";
  EXPECT_FALSE(ShopSaveManager::HasPurchasedTimedBundleChest("timedbundlechest_run"));
  EXPECT_EQ(PermaCostIncManager::GetIncrementValue("eggs"), 0);
  log.Clear();
}

// "#LevelLoot_" tables follow the level being played through the level's loot prefix, as the loot
// step connects them to the game.
TEST_F(LevelLoadFlowTest, LevelLootRollsTheTableOfTheCurrentLevelsPrefix) {
  // The loot step's services, on a set of the test's own.
  testing_support::OwnSlot<LootTableServices> lootServices;
  // The installed services find the current level through the root's link, so they can be set up
  // here, before a level is loaded.
  LootTablesScriptLoadModule::InstallLootTableServices(game->Link());
  game->LoadLevel("Level_Start_1");
  for (int i = 0; i < 20 && Game::GameState() != GameStateID::InLevel; ++i) Frames(1);
  ASSERT_EQ(Game::GameState(), GameStateID::InLevel);
  const std::string prefix = game->CurrentLevel()->Data()->LevelLootPrefix;
  // With an empty prefix the table below would be registered as plain "Eggs", and the test would
  // say nothing about the level's part of the name.
  ASSERT_FALSE(prefix.empty());
  // Registers a table under the level's prefix plus "Eggs". "#LevelLoot_Eggs" names no level, so
  // it can give this prefab only if its prefix is replaced by that of the level being played.
  LootTable::LootTables.emplace(prefix + "Eggs", std::make_shared<LootTable>("Egg_Of_The_Level", prefix + "Eggs"));
  const std::shared_ptr<LootTable> levelLoot = LootTable::GetLoot_CreateIfNecessary("#LevelLoot_Eggs");
  ASSERT_NE(levelLoot, nullptr);
  EXPECT_EQ(levelLoot->DropPrefab(), std::optional<std::string>("Egg_Of_The_Level"));
  EXPECT_EQ(levelLoot->m_valuesCachedForLevelID, "Level_Start_1");
  // The registry is static, and the table added here would otherwise be found by later tests.
  LootTable::ClearRegistry();
}

}  // namespace
}  // namespace ashvale::game_test
