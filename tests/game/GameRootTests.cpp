// The game root's frame, stepped: only analytics before the services step, the data load started
// once, the state's work, the back button and the managers in their order; the late pass by state
// with the deferred events; the InLevel rule; the coalesced camp upload; the save set-up outcomes; a
// data load stopped by a saved row that does not read; the features a root's boot names, in that
// root's context alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/APromiseGameLoadModule.h"
#include "app/PromiseGameModuleLoader.h"
#include "game/CloudIsleHooks.h"
#include "game/EventsLoadModule.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameCustomCallServices.h"
#include "game/GameFeatureHooks.h"
#include "game/GameMergeServices.h"
#include "game/GameSaveSetup.h"
#include "game/Level.h"
#include "game/shop/ShopHooks.h"
#include "game/LevelOrWorldSources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "save/facade/QVUnreadableRow.h"
#include "save/sync/IQVSyncManager.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/shell/UISceneBuilder.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

// Writes into the fixture's order, so the level's update appears among the frame's other steps. It
// holds only a reference, and the vector has to outlive the level.
class RecordingLevel final : public Level {
 public:
  explicit RecordingLevel(std::vector<std::string>& order) : m_order(order) {}
  void Update() override { m_order.push_back("level"); }

 private:
  std::vector<std::string>& m_order;
};

// A load step that fails at once with its error (without a loader screen to tell).
class FailingStep final : public APromiseGameLoadModule {
 public:
  // Takes an exception_ptr so that a test chooses the error's type, which decides whether the game
  // stops.
  explicit FailingStep(std::exception_ptr error) : m_error(std::move(error)) {}
  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  // Goes straight to ProtectedRun, in place of the base class's Run.
  platform::Promise Run() override { return ProtectedRun(); }

 protected:
  platform::Promise ProtectedRun() override { return platform::Promise::Rejected(m_error); }

 private:
  std::exception_ptr m_error;
};

// A cloud isle that tells which root made it.
class RootsCloudIsle final : public ICloudIsleManager {
 public:
  explicit RootsCloudIsle(GameRoot& root) : madeFor(&root) {}
  void Init() override {}
  void Update() override {}
  void ReloadFromSave() override {}
  bool IsFeatureEnabled() const override { return true; }
  // Kept only to compare addresses; it is not dereferenced here.
  GameRoot* madeFor;
};

// Steps a real game root without a loader scene. Recorders take the place of the frame's steps,
// and each adds its name to order, so a test reads off what ran in a frame and in which sequence.
class GameRootTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    Game::m_gameDataLoaded = false;
    Game::Boot boot;
    boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
      m_onServicesReady = std::move(onReady);
      return false;
    };
    // The load itself is the load pipeline's: here it only hands out its completion report.
    boot.startDataLoad = [this](const LoadGameDataParameters& p) {
      ++dataLoadStarts;
      // The loader below is started without modules, so nothing calls this report until a test
      // does. That keeps the root in the loading phase for as long as a test needs.
      onGameDataLoaded = p.OnGameDataLoaded;
      return PromiseGameModuleLoader::Start(p, [](PromiseGameModuleLoader&, const LoadGameDataParameters&) {});
    };
    // A path has to be given, because an empty one ends the set-up as fatal and the services step
    // would fail.
    saveSetup.databaseInfo = [] { return SqliteDatabaseInfo{"unused.db", "unused"}; };
    boot.save = saveSetup;
    // The UI scene that the first scene change loads.
    UISceneBuilder::Register(engine);
    game = engine.CreateGameObject("Game")->AddComponent<Game>(boot);
    // Replaces the steps of this root only. Tests that build another root do not record it, so
    // they check its state and not the order of steps.
    Record(game->Steps());
  }
  void TearDown() override {
    // Destroyed here and not left to the engine member: order is declared after the engine and so
    // is destroyed before it, while a level held by the root may still refer to it.
    engine.DestroyImmediate(&game->gameObject());
    Game::m_gameDataLoaded = false;
    // The pending upload is a static count; left over, it would cause an upload in a later test.
    Game::_isNakamaUploadPending = 0;
    // The root's data load takes the language report, which a process sends once.
  }

  // Assigning a step replaces the work behind it, so a test sees the order without the real
  // managers running. The tests compare these exact names.
  void Record(Game::FrameSteps& steps) {
    steps.consolidatedAnalytics = [this](float) { order.push_back("analytics"); };
    steps.backButton = [this] { order.push_back("back"); };
    steps.vireqManager = [this] { order.push_back("vireq"); };
    steps.drawnObjectManager = [this] { order.push_back("drawn"); };
    steps.w2eManager = [this] { order.push_back("w2e"); };
    steps.flyByShopsManager = [this](float) { order.push_back("flyby"); };
    steps.storeUpdateState = [this](float) { order.push_back("store"); };
    steps.renewableCurrencyManager = [this] { order.push_back("renewable"); };
    steps.cloudIsleManager = [this] { order.push_back("cloudisle"); };
    steps.seasonalOffersManager = [this](float) { order.push_back("seasonal"); };
    steps.levelInput = [this] { order.push_back("levelinput"); };
    steps.worldMapInput = [this] { order.push_back("mapinput"); };
    steps.camera = [this] { order.push_back("camera"); };
    steps.finalInput = [this] { order.push_back("finalinput"); };
    steps.uploadCampAndDragons = [this] { order.push_back("upload"); };
    steps.cloudSaveUpdate = [this] { order.push_back("cloudsave"); };
  }

  // One frame; what ran in it.
  std::vector<std::string> Frame() {
    order.clear();
    engine.Advance(1.0 / 60.0);
    // Returns a copy, so a caller can keep one frame's steps while the next call clears the
    // vector.
    return order;
  }
  // Brings the root to the loaded state. The order matters: the report exists only once the load
  // has started, and that takes a frame after the services are up.
  void LoadData() {
    ASSERT_TRUE(m_onServicesReady());
    Frame();  // the load starts
    // Calling an empty std::function would throw, so a load that did not start is caught here
    // first.
    ASSERT_NE(onGameDataLoaded, nullptr);
    onGameDataLoaded(true);  // the finalisation's report
    ASSERT_TRUE(Game::IsLoaded());
  }

  // Declared first and so destroyed last: it is there when the root is made and until the engine
  // has gone.
  LogCapture log;
  platform::Engine engine;
  GameSaveSetup saveSetup;  // no sync manager: the set-up ends without one
  // Owned by the engine through its game object. A test that replaces the root must store the new
  // one here, because TearDown destroys whatever this points to.
  Game* game = nullptr;
  QVServices::ConfigurationFunction m_onServicesReady;
  std::function<void(bool)> onGameDataLoaded;
  int dataLoadStarts = 0;
  std::vector<std::string> order;
};

using Steps = std::vector<std::string>;

TEST_F(GameRootTest, BeforeTheServicesStepOnlyTheAnalyticsAdvanceAndTheDataLoadStartsOnce) {
  // The services callback has not been called, so the frame stops after the analytics.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), Steps{"analytics"}) << "frame " << i;
  EXPECT_EQ(dataLoadStarts, 0);

  ASSERT_TRUE(m_onServicesReady());
  ASSERT_TRUE(game->WaitForCoreBootCompleted());
  // The first of these frames starts the load. The loaded flag stays false, so the managers still
  // do not run.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), Steps{"analytics"}) << "the data is still loading";
  EXPECT_EQ(dataLoadStarts, 1);

  onGameDataLoaded(true);
  ASSERT_TRUE(Game::IsLoaded());
  Frame();
  EXPECT_EQ(dataLoadStarts, 1) << "the load starts exactly once";
}

TEST_F(GameRootTest, TheStateWorkTheBackButtonAndTheManagersRunInTheirOrder) {
  LoadData();
  // The level is set before the state: a frame in InLevel without a level is treated as an error
  // and leaves for the world map.
  game->SetLevel(std::make_unique<RecordingLevel>(order));
  Game::SetGameState(GameStateID::InLevel);
  // The full sequence of a frame in a level. There is no mapinput, as the level's input takes its
  // place, and no upload, as none is pending.
  EXPECT_EQ(Frame(), (Steps{"analytics", "level", "back", "vireq", "drawn", "w2e", "flyby", "store", "renewable",
                            "cloudisle", "seasonal", "levelinput", "camera", "finalinput", "cloudsave"}));
}

TEST_F(GameRootTest, TheLatePassRunsByStateAndOnlyOutsideTheLoadingStatesDeliversDeferredEvents) {
  LoadData();
  struct Case {
    GameStateID state;
    Steps late;  // the late pass's steps
  };
  // A place has neither the level's nor the map's input step; the two map states add mapinput in
  // front of the camera.
  const Steps place = {"camera", "finalinput", "cloudsave"};
  const Steps map = {"mapinput", "camera", "finalinput", "cloudsave"};
  const Case cases[] = {
      {GameStateID::GameLoad, {}},
      {GameStateID::LoadingLevel, {}},
      {GameStateID::LoadingWorldMap, {}},
      {GameStateID::LoadingFriendCamp, {}},
      {GameStateID::LoadingDragonMissionsWorldMap, {}},
      {GameStateID::LoadingTreasureTowerScene, {}},
      {GameStateID::Error, {}},
      {GameStateID::WorldMap, map},
      {GameStateID::InDragonMissionsWorldMap, map},
      {GameStateID::InFriendCamp, place},
      {GameStateID::InTreasureTowerScene, place},
  };
  // The filter keeps only the late pass, so the table does not depend on the managers that run
  // before it. The upload is in the set so that an unexpected one would show.
  const std::set<std::string> lateSteps = {"levelinput", "mapinput", "camera", "finalinput", "upload", "cloudsave"};
  const auto lateOf = [&lateSteps](const Steps& frame) {
    Steps late;
    for (const std::string& step : frame)
      if (lateSteps.count(step)) late.push_back(step);
    return late;
  };
  int delivered = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.state));
    // Clears what the previous case subscribed, so that one raised event is counted once.
    game->SystemEventManager().CleanUp();
    game->SystemEventManager().Subscribe(
        SystemEventType::TotalStarsChanged,
        [&delivered](const SystemEventManager<SystemEventType>::SystemEvent&) { ++delivered; });
    if (c.state == GameStateID::LoadingWorldMap) {
      // This state comes from a real request and not from SetGameState, so the case also covers
      // the frame in which the move is under way.
      game->Request_LoadWorldMap();  // waits for its flush: the state holds for the frame
    } else {
      Game::SetGameState(c.state);
    }
    // Reset after the change of state and just before the raise, so the count belongs to this
    // case's event alone.
    delivered = 0;
    game->SystemEventManager().RaiseEvent(SystemEventType::TotalStarsChanged);
    EXPECT_EQ(lateOf(Frame()), c.late);
    EXPECT_EQ(delivered, 0) << "never in the frame it was raised";
    if (c.state == GameStateID::LoadingWorldMap) continue;  // the world map is reached meanwhile
    Frame();
    // The event waits through one late pass and is delivered in the next. In a loading state the
    // late pass does not run, so it is still undelivered after two frames.
    EXPECT_EQ(delivered, c.late.empty() ? 0 : 1) << "delivered on the second processing pass";
  }
}

TEST_F(GameRootTest, InLevelWithoutALevelRecordsTheExceptionAndGoesToTheWorldMapWithoutSaving) {
  LoadData();
  // The state is set without a SetLevel before it, which is the very mismatch under test.
  Game::SetGameState(GameStateID::InLevel);
  const Steps frame = Frame();
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "level"), 0);
  EXPECT_TRUE(log.Contains("Something has gone horribly wrong: GameState == InLevel but CurrentLevel == null!"));
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap);
  // The request goes out without saving, as there is no open level whose state could be written.
  EXPECT_EQ(log.Count("Game: loading the world map (the open level's state is not saved)"), 1);
  // The move waits 20 ms and the save flush, then the UI transition, then the world map is reached.
  for (int i = 0; i < 12 && Game::GameState() != GameStateID::WorldMap; ++i) Frame();
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_TRUE(log.Contains("*World Map Load Complete.*"));
  // More frames have run since, but the state left InLevel in the frame that found the mismatch,
  // so the message is not repeated.
  EXPECT_EQ(log.Count("GameState == InLevel"), 1) << "recorded once";
}

// Each request starts the wait of three late passes afresh. With the first request alone the
// upload would come in the third frame; the second request, made after one frame, moves it to the
// fourth.
TEST_F(GameRootTest, TwoUploadRequestsOneLatePassApartGiveOneUploadThreeLatePassesAfterTheSecond) {
  LoadData();
  Game::SetGameState(GameStateID::WorldMap);
  const auto uploads = [](const Steps& frame) { return std::count(frame.begin(), frame.end(), "upload"); };
  Game::SetNakamaUploadPending();
  EXPECT_EQ(uploads(Frame()), 0);
  Game::SetNakamaUploadPending();
  EXPECT_EQ(uploads(Frame()), 0);
  // The third frame after the first request: an upload here would mean that the second one had not
  // restarted the wait.
  EXPECT_EQ(uploads(Frame()), 0);
  const Steps third = Frame();
  EXPECT_EQ(uploads(third), 1) << "three late passes after the second request";
  // The upload belongs to the late pass and runs after the final input step.
  EXPECT_LT(std::find(third.begin(), third.end(), "finalinput"), std::find(third.begin(), third.end(), "upload"));
  // One upload uses up both requests, so nothing follows it.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(uploads(Frame()), 0);
}

TEST_F(GameRootTest, InTheTerminatedStateTheFrameDoesNothing) {
  LoadData();
  Game::SetGameState(GameStateID::Terminated);
  // The analytics run even before the services are up, so their absence shows that the frame ends
  // before its first step.
  const Steps frame = Frame();
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "analytics"), 0);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "vireq"), 0);
}

// One row per way of opening the save: the first five fields are the conditions, the last two what
// must come of them.
struct SaveCase {
  const char* name;
  std::string path;
  // False does not mean success: the factory then returns null, which counts as a failure too.
  bool createThrows;
  bool fileExists;
  bool fallbackWorks;
  GameSaveSetup::Outcome outcome;
  bool sendsFallbackEvent;
};

// Runs the set-up on its own, with neither a game root nor a frame step.
class SaveSetupTest : public testing::TestWithParam<SaveCase> {
 protected:
  // The set-up needs a component as its host, and an empty one is enough to check that the owner
  // is passed on.
  class Host final : public platform::Component {};
};

TEST_P(SaveSetupTest, TheOutcomeOfOpeningTheSave) {
  const SaveCase& c = GetParam();
  LogCapture log;
  platform::Engine engine;
  auto* owner = engine.CreateGameObject("Owner")->AddComponent<Host>();
  AnalyticsRecorder::Clear();
  int created = 0;
  int fallbacks = 0;
  GameSaveSetup setup;
  setup.databaseInfo = [&c] { return SqliteDatabaseInfo{c.path, "av_db"}; };
  setup.createSyncManager = [&](const SqliteDatabaseInfo& info, platform::Component& host,
                                bool enabled) -> IQVSyncManager* {
    // Checked inside the factory because the arguments can be seen only there.
    EXPECT_EQ(info.dbPath, c.path);
    EXPECT_EQ(&host, owner);
    EXPECT_TRUE(enabled);
    ++created;
    if (c.createThrows) throw std::runtime_error("disk I/O error");
    return nullptr;  // not thrown, but nothing made: a failure as well
  };
  // Asked for after the factory has failed. If the file exists the outcome is fatal and no
  // fallback is tried; if not, the binary fallback may start.
  setup.databaseFileExists = [&c](const SqliteDatabaseInfo&) { return c.fileExists; };
  setup.startBinaryFallback = [&] {
    ++fallbacks;
    return c.fallbackWorks;
  };
  const GameSaveSetup::Result result = setup.Run(*owner);
  EXPECT_EQ(result.outcome, c.outcome);
  // Of the outcomes in this table only the working fallback lets the game go on.
  EXPECT_EQ(result.Fatal(), result.outcome != GameSaveSetup::Outcome::BinaryFallback);
  // An empty path ends the set-up before the factory is called.
  EXPECT_EQ(created, c.path.empty() ? 0 : 1);
  bool fallbackEvent = false;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    fallbackEvent |= event.name == "save" && event.data.at("type") == "fallback_binary";
  // The event tells that a fallback was tried, not that it worked: FreshInstallWithoutFallback
  // sends it and still ends as fatal.
  EXPECT_EQ(fallbackEvent, c.sendsFallbackEvent);
  EXPECT_EQ(fallbacks, c.sendsFallbackEvent ? 1 : 0);
}

using O = GameSaveSetup::Outcome;
// NoPath and FileExists have a fallback that would work, and still expect it to stay unused.
// NothingMade matches FreshInstallWithoutFallback except that the factory returns null, which
// shows that both kinds of failure take the same path.
INSTANTIATE_TEST_SUITE_P(Cases, SaveSetupTest,
                         testing::Values(SaveCase{"NoPath", "", false, false, true, O::FatalNoPath, false},
                                         SaveCase{"FileExists", "/data/av_db.db", true, true, true,
                                                  O::FatalDatabaseFile, false},
                                         SaveCase{"FreshInstallFallsBack", "/data/av_db.db", true, false, true,
                                                  O::BinaryFallback, true},
                                         SaveCase{"FreshInstallWithoutFallback", "/data/av_db.db", true, false,
                                                  false, O::FatalNoFallback, true},
                                         SaveCase{"NothingMade", "/data/av_db.db", false, false, false,
                                                  O::FatalNoFallback, true}),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(GameRootTest, AFatalSaveProblemShowsThePopupAndTheDataNeverLoads) {
  // A fresh root with a save that cannot be opened and no older files to fall back on.
  engine.DestroyImmediate(&game->gameObject());
  Game::Boot boot;
  boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
    m_onServicesReady = std::move(onReady);
    return false;
  };
  boot.startDataLoad = [this](const LoadGameDataParameters&) {
    ++dataLoadStarts;
    return nullptr;
  };
  // A default database info has an empty path, the shortest way to a fatal outcome.
  boot.save.databaseInfo = [] { return SqliteDatabaseInfo{}; };
  game = engine.CreateGameObject("Game")->AddComponent<Game>(boot);
  platform::GameObject* popup = engine.CreateGameObject("FatalFailurePopup");
  popup->SetActive(false);
  // Has to be set before the services callback, as the popup is shown during that call.
  game->fatalFailurePopup = popup;

  // The save is opened inside this callback; false tells the caller that the services step did not
  // succeed.
  EXPECT_FALSE(m_onServicesReady());
  ASSERT_TRUE(game->SaveSetupResult().has_value());
  EXPECT_EQ(game->SaveSetupResult()->outcome, O::FatalNoPath);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_TRUE(log.Contains("Game: the save cannot be used; the game stops (The save database has no path)"));
  // Later frames must not carry the boot on: the core boot stays incomplete and the data load is
  // not started.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(game->WaitForCoreBootCompleted());
  EXPECT_EQ(dataLoadStarts, 0);
}

// A data load stopped by a saved row that does not read stops the game the way every damaged row
// does (the error state and scene for good, the fatal popup, a line naming the row and the key); a
// load stopped by any other failure is left to the loader's own report.
TEST_F(GameRootTest, ALoadStoppedByAnUnreadableSavedRowStopsTheGameAndNoOtherFailureDoes) {
  // The unreadable row comes first, so the second round also shows that a new root does not keep
  // the error state of the one before it.
  for (const bool unreadableRow : {true, false}) {
    SCOPED_TRACE(unreadableRow ? "an unreadable row" : "another failure");
    engine.DestroyImmediate(&game->gameObject());
    Game::Boot boot;
    boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
      m_onServicesReady = std::move(onReady);
      return false;
    };
    // The row error carries the file, the key and the reason, which the expected log line puts
    // together again as _playerData, 8 and "not a number".
    const std::exception_ptr error =
        unreadableRow ? std::make_exception_ptr(QVUnreadableRowError({"_playerData", "8", "not a number"}))
                      : std::make_exception_ptr(std::runtime_error("the sheet is missing"));
    boot.startDataLoad = [error](const LoadGameDataParameters& p) {
      return PromiseGameModuleLoader::Start(p, [error](PromiseGameModuleLoader& loader, const LoadGameDataParameters&) {
        loader.AddPreLoadModule(std::make_shared<FailingStep>(error));
      });
    };
    // The working save set-up is needed here, or the game would stop over the save before the load
    // could fail.
    boot.save = saveSetup;
    game = engine.CreateGameObject("Game")->AddComponent<Game>(boot);
    platform::GameObject* popup = engine.CreateGameObject("FatalFailurePopup");
    popup->SetActive(false);
    game->fatalFailurePopup = popup;
    // Cleared in each round so that the count below covers this root only.
    log.Clear();

    ASSERT_TRUE(m_onServicesReady());
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_NE(game->DataLoad(), nullptr);
    // Both failures stop the load. The checks after this one tell the stopped game from the merely
    // stopped load.
    EXPECT_EQ(game->DataLoad()->State(), PromiseGameModuleLoader::RunState::Stopped);
    EXPECT_EQ(Game::GameState() == GameStateID::Error, unreadableRow);
    EXPECT_EQ(game->CurrentScene() == SceneID::Scene__Error, unreadableRow);
    EXPECT_EQ(popup->activeSelf(), unreadableRow);
    EXPECT_EQ(log.Count("Game: the saved file _playerData, key 8: not a number; the game stops and the row is left "
                        "as it is"),
              unreadableRow ? 1 : 0);
  }
}

TEST_F(GameRootTest, AFeatureNamedInARootsBootIsInThatRootsContextAndNotInTheNextRoot) {
  struct Case {
    const char* name;
    bool withTheFeature;
  };
  // The root without the feature comes after one with it: nothing of the first stays behind.
  for (const Case& c : {Case{"with the cloud isle", true}, Case{"without it, after one with it", false},
                        Case{"with it again", true}}) {
    SCOPED_TRACE(c.name);
    engine.DestroyImmediate(&game->gameObject());
    Game::Boot boot;
    // The services never come up in this test; the features are put into the context while the
    // root is made, before a frame runs.
    boot.startServices = [](QVServices::ConfigurationFunction) { return false; };
    boot.save = saveSetup;
    int installs = 0;
    if (c.withTheFeature) {
      boot.features.push_back([&installs](GameContext& context) {
        ++installs;
        // A factory and not a finished manager: the root calls it with itself, so the isle can
        // know its owner.
        context.Features().cloudIsle.create = [](GameRoot& root) -> std::unique_ptr<ICloudIsleManager> {
          return std::make_unique<RootsCloudIsle>(root);
        };
      });
    }
    game = engine.CreateGameObject("Game")->AddComponent<Game>(boot);
    EXPECT_EQ(installs, c.withTheFeature ? 1 : 0) << "a feature's front door runs once per root";
    EXPECT_EQ(static_cast<bool>(game->Context().Features().cloudIsle.create), c.withTheFeature);
    // Gives null for a root without the feature, whether it holds no isle or one of another type.
    auto* isle = dynamic_cast<RootsCloudIsle*>(game->CloudIsle());
    ASSERT_EQ(isle != nullptr, c.withTheFeature);
    if (isle) EXPECT_EQ(isle->madeFor, static_cast<GameRoot*>(game)) << "made for the root that holds it";
  }
}

// The shops' catalogues and records ask the set the root filled in its own context, which is the
// one in use while the root lives; a root after it fills and uses its own.
TEST_F(GameRootTest, TheShopsAskTheSetTheLiveRootFilledInItsOwnContext) {
  for (const char* name : {"the first root", "a root after it"}) {
    SCOPED_TRACE(name);
    // The second name begins with 'a', so only that round builds a new root; the first one uses
    // the root from SetUp.
    if (name[0] == 'a') {
      engine.DestroyImmediate(&game->gameObject());
      Game::Boot boot;
      boot.startServices = [](QVServices::ConfigurationFunction) { return false; };
      boot.save = saveSetup;
      game = engine.CreateGameObject("Game")->AddComponent<Game>(boot);
    }
    const ShopHooks& inUse = ShopHooks::InUse();
    // Compares addresses, so it has to be the root's own set and not an equal copy.
    EXPECT_EQ(&inUse, &game->Context().Shop());
    // The root fills these hooks itself, with no feature named in the boot.
    EXPECT_TRUE(inUse.raiseSystemEvent && inUse.savePlayerData && inUse.preferences && inUse.premiumLand2State);
    EXPECT_FALSE(inUse.isSeasonalOffer) << "no seasonal offers among this root's front doors";
  }
}

TEST_F(GameRootTest, TheLiveEventsAndTheWishingWellAnswerForTheRootWhoseContextHoldsThem) {
  using Sources = ILevelOrWorldSources;
  struct Case {
    const char* name;
    bool withTheEvents;
  };
  // The root without the events comes after one with them: nothing of the first answers for it.
  for (const Case& c : {Case{"with the live events", true}, Case{"without them, after a root with them", false}}) {
    SCOPED_TRACE(c.name);
    engine.DestroyImmediate(&game->gameObject());
    Game::Boot boot;
    boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
      m_onServicesReady = std::move(onReady);
      return false;
    };
    // The load is the live events' load step alone.
    boot.startDataLoad = [](const LoadGameDataParameters& p) {
      return PromiseGameModuleLoader::Start(p, [](PromiseGameModuleLoader& loader, const LoadGameDataParameters& step) {
        loader.AddScriptModule(std::make_shared<EventsLoadModule>(step));
      });
    };
    boot.save = saveSetup;
    int starts = 0;
    if (c.withTheEvents) {
      boot.features.push_back([&starts](GameContext& context) {
        LiveEventHooks& events = context.Features().liveEvents;
        // Only counts. It must not run when the hook is installed, but in the load step further
        // down.
        events.init = [&starts] { ++starts; };
        events.fetchStatus = [] { return static_cast<int>(Sources::EventFetchStatus::Success); };
        events.currentEvent = [] {
          return std::optional<LiveEventInfo>(
              LiveEventInfo{"evt_1", "Harvest", "Level_Event_Harvest_1", LiveEventState::Live, "", ""});
        };
        WishingWellHooks& well = context.Features().wishingWell;
        well.inWishingWellEventLevel = [] { return true; };
        well.eventHasWishingWell = [] { return true; };
      });
    }
    game = engine.CreateGameObject("Game")->AddComponent<Game>(boot);
    // The services take the link as a shared pointer, while the sources below take it by value;
    // both lead to the same root.
    const auto link = std::make_shared<const GameRootLink>(game->Link());

    DefaultLevelOrWorldSources sources(game->Link());
    // Without the hooks the answer is NotInitialized and no event, not a failure, so callers need
    // no check of their own.
    EXPECT_EQ(sources.LiveEventFetchStatus(),
              c.withTheEvents ? Sources::EventFetchStatus::Success : Sources::EventFetchStatus::NotInitialized);
    const std::optional<Sources::CurrentEvent> event = sources.CurrentLiveEvent();
    ASSERT_EQ(event.has_value(), c.withTheEvents);
    if (event) {
      EXPECT_EQ(event->LevelId, "Level_Event_Harvest_1");
      EXPECT_EQ(event->State, Sources::EventState::Live);
    }
    EXPECT_EQ(GameMergeServices(link).IsInWishingWellEventLevel(), c.withTheEvents);
    EXPECT_EQ(GameCustomCallServices(link).EventHasWishingWell(), c.withTheEvents);

    // The root's load step starts the root's own events.
    ASSERT_TRUE(m_onServicesReady());
    const auto loaded = [this] {
      // DataLoad is null until the root has started the load, so it is tested before its state is
      // read.
      return game->DataLoad() && game->DataLoad()->State() == PromiseGameModuleLoader::RunState::Completed;
    };
    for (int i = 0; i < 10 && !loaded(); ++i) Frame();
    ASSERT_TRUE(loaded()) << "the load step ran";
    // The load completes in both rounds; without the events the step has nothing to start.
    EXPECT_EQ(starts, c.withTheEvents ? 1 : 0);
  }
  // Sources and services without a root answer as a game without the events.
  DefaultLevelOrWorldSources rootless{GameRootLink()};
  // A default link names no root, and the answers match those of a root without the events, even
  // though roots with them existed earlier in this test.
  EXPECT_EQ(rootless.LiveEventFetchStatus(), Sources::EventFetchStatus::NotInitialized);
  EXPECT_FALSE(rootless.CurrentLiveEvent().has_value());
  EXPECT_FALSE(GameMergeServices().IsInWishingWellEventLevel());
  EXPECT_FALSE(GameCustomCallServices().EventHasWishingWell());
}

}  // namespace
}  // namespace ashvale
